#include "pack/message/message_panels.h"

#include <string>

#include "pack/panels.h"

namespace voziza {
namespace {

constexpr int kValueRow = 20;
constexpr int kNameRow = 22;
constexpr int kStatusRow = 23;

void drawPanel(PackContext& context) {
  clearProgressArea(context);
  writeLabel(context, 5, 19, "Current Operation: ");
}

}  // namespace

void drawMessagePanel(PackContext& context) {
  drawPanel(context);
  writeLabel(context, 5, kValueRow, "Message: ");
  writeLabel(context, 22, kValueRow, "Of: ");
  writeLabel(context, 5, kNameRow, "Message From: ");
  writeLabel(context, 45, kNameRow, "Message To: ");
  writeLabel(context, 5, kStatusRow, "Status: ");
}

void drawUserPanel(PackContext& context) {
  drawPanel(context);
  writeLabel(context, 5, kValueRow, "User: ");
  writeLabel(context, 20, kValueRow, "Of: ");
  writeLabel(context, 5, kNameRow, "Last Message: ");
}

void drawMailPanel(PackContext& context) {
  drawPanel(context);
  writeLabel(context, 5, kValueRow, "Message: ");
  writeLabel(context, 22, kValueRow, "Of: ");
  writeLabel(context, 5, kNameRow, "Message To: ");
  writeLabel(context, 5, kStatusRow, "Status: ");
}

void showOperation(PackContext& context, std::string_view operation) {
  writeValue(context, 24, 19, operation);
}

void showMessageNumber(PackContext& context, std::int64_t number) {
  writeNumber(context, 14, kValueRow, number, 5);
}

void showMessageTotal(PackContext& context, std::int64_t total) {
  writeNumber(context, 26, kValueRow, total, 5);
}

void showMessageFromAndTo(PackContext& context, std::string_view from, std::string_view to) {
  constexpr std::string_view blanks = "                    ";
  writeValue(context, 19, kNameRow, blanks);
  writeValue(context, 57, kNameRow, blanks);
  writeValue(context, 19, kNameRow, from);
  writeValue(context, 57, kNameRow, to);
}

void showMessageStatus(PackContext& context, std::string_view status) {
  writeValue(context, 13, kStatusRow, status);
}

void showMailAddressee(PackContext& context, std::string_view to) {
  writeValue(context, 17, kNameRow, to);
}

void showUserNumber(PackContext& context, std::int64_t number) {
  writeNumber(context, 11, kValueRow, number, 2);
}

void showUserTotal(PackContext& context, std::int64_t total) {
  writeNumber(context, 24, kValueRow, total, 2);
}

void showLastMessage(PackContext& context, std::int64_t pointer) {
  writeNumber(context, 19, kNameRow, pointer, 4);
}

}  // namespace voziza
