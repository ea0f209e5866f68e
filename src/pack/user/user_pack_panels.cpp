#include "pack/user/user_pack_panels.h"

#include <string>

#include "pack/panels.h"

namespace voziza::user_panels {
namespace {

constexpr int kLabelColumn = 5;
constexpr int kOperationRow = 19;
constexpr int kCountRow = 20;
constexpr int kDetailRow = 22;
constexpr int kStatusRow = 23;

void writeCountLabels(PackContext& context, std::string_view current) {
  writeLabel(context, kLabelColumn, kOperationRow, "Current Operation: ");
  writeLabel(context, kLabelColumn, kCountRow, current);
  writeLabel(context, 20, kCountRow, "Of: ");
}

}  // namespace

void showFilePanel(PackContext& context) {
  clearProgressArea(context);
  writeCountLabels(context, "File: ");
}

void showUserStatusPanel(PackContext& context) {
  writeCountLabels(context, "User: ");
  writeLabel(context, kLabelColumn, kDetailRow, "User Name: ");
  writeLabel(context, kLabelColumn, kStatusRow, "Status: ");
}

void showUserPanel(PackContext& context) {
  clearProgressArea(context);
  writeCountLabels(context, "User: ");
  writeLabel(context, kLabelColumn, kDetailRow, "Last Message: ");
}

void showOperation(PackContext& context, std::string_view operation) {
  writeValue(context, 24, kOperationRow, operation);
}

void showCurrent(PackContext& context, std::int64_t number, int blanks) {
  writeNumber(context, 11, kCountRow, number, blanks);
}

void showTotal(PackContext& context, std::int64_t number, int blanks) {
  writeNumber(context, 24, kCountRow, number, blanks);
}

void showUserName(PackContext& context, std::string_view name, int blanks) {
  writePaddedValue(context, 16, kDetailRow, name, blanks);
}

void showStatus(PackContext& context, std::string_view status) {
  writeValue(context, 13, kStatusRow, status);
}

void showMailPointer(PackContext& context, std::uint16_t pointer) {
  writeNumber(context, 19, kDetailRow, pointer, 5);
}

}  // namespace voziza::user_panels
