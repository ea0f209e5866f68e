/*
 * Turns the pack's progress calls into text at fixed screen positions. A step draws its panel's
 * labels and operation text, and the calls that follow fill in values beside those labels, so
 * stepBegins has to come before them. The panel drawn last is remembered because the total stands
 * in a different column on the user panel. Figures for the totals panel are stored as they arrive
 * and drawn when a message is done.
 */
#include "pack/message/message_panels.h"

#include "pack/panels.h"

namespace voziza {
namespace {

// Rows shared by all three panels; a value's column is its label's column plus the label's length,
// as 5 + 19 = 24 for the operation text.
constexpr int kOperationRow = 19;
constexpr int kValueRow = 20;
constexpr int kNameRow = 22;
constexpr int kStatusRow = 23;

// Each but the last is 24 characters long, so that it covers the one before.
constexpr std::string_view kCheckingFreeSpace = "Checking Free Disk Space";
constexpr std::string_view kBackingUp = "Backing up Message Base ";
constexpr std::string_view kReadingIndex = "Reading Index File      ";
constexpr std::string_view kPackingMessages = "Packing Messages        ";
constexpr std::string_view kUpdatingPointers = "Updating Mail Pointers  ";
constexpr std::string_view kWritingIndex = "Writing Index File      ";
constexpr std::string_view kDeletingBackups = "Deleting Backup Files";

// "Ok     " is padded to cover "Deleted".
constexpr std::string_view kStatusKept = "Ok     ";
constexpr std::string_view kStatusDeleted = "Deleted";

// The last step leaves the switch to reach the final return, so every path yields a text without a
// default case.
std::string_view operationOf(MessagePackProgress::Step step) {
  using Step = MessagePackProgress::Step;
  switch (step) {
    case Step::kCheckingFreeSpace:
      return kCheckingFreeSpace;
    case Step::kBackingUp:
      return kBackingUp;
    case Step::kReadingIndex:
      return kReadingIndex;
    case Step::kPackingMessages:
      return kPackingMessages;
    case Step::kUpdatingPointers:
      return kUpdatingPointers;
    case Step::kWritingIndex:
      return kWritingIndex;
    case Step::kDeletingBackups:
      break;
  }
  return kDeletingBackups;
}

// The last argument is the count of blanks after the number: 1000 fills columns 14 to 17 and its
// blanks 18 to 22.
void showMessageNumber(PackContext& context, std::int64_t number) {
  writeNumber(context, 14, kValueRow, number, 5);
}

// Even a five-digit user number ends at column 15 and its blanks at 17, short of the "Of: " at
// column 20.
void showUserNumber(PackContext& context, std::int64_t number) {
  writeNumber(context, 11, kValueRow, number, 2);
}

// Four blanks are enough for any 16-bit pointer: a 0 written over 65535 clears columns 20 to 23.
void showLastMessage(PackContext& context, std::int64_t pointer) {
  writeNumber(context, 19, kNameRow, pointer, 4);
}

}  // namespace

// Clearing comes before the labels, so nothing of the earlier panel or its values remains; values
// must be written after this call.
void MessagePackPanels::draw(Panel panel) {
  panel_ = panel;
  clearProgressArea(context_);
  writeLabel(context_, 5, kOperationRow, "Current Operation: ");
  switch (panel) {
    case Panel::kMessage:
      writeLabel(context_, 5, kValueRow, "Message: ");
      writeLabel(context_, 22, kValueRow, "Of: ");
      writeLabel(context_, 5, kNameRow, "Message From: ");
      writeLabel(context_, 45, kNameRow, "Message To: ");
      writeLabel(context_, 5, kStatusRow, "Status: ");
      break;
    case Panel::kUser:
      writeLabel(context_, 5, kValueRow, "User: ");
      writeLabel(context_, 20, kValueRow, "Of: ");
      writeLabel(context_, 5, kNameRow, "Last Message: ");
      break;
    case Panel::kMail:
      writeLabel(context_, 5, kValueRow, "Message: ");
      writeLabel(context_, 22, kValueRow, "Of: ");
      writeLabel(context_, 5, kNameRow, "Message To: ");
      writeLabel(context_, 5, kStatusRow, "Status: ");
      break;
    case Panel::kNone:
      break;
  }
}

void MessagePackPanels::baseBegins(unsigned base) {
  // The cast loses nothing, since the run's check has already refused base numbers above 999.
  context_.totals.figures().messageBase = static_cast<std::uint16_t>(base);
}

void MessagePackPanels::stepBegins(Step step) {
  switch (step) {
    case Step::kCheckingFreeSpace:
    case Step::kDeletingBackups:
      draw(Panel::kMessage);
      break;
    case Step::kBackingUp:
      // Without a redraw the new operation text lands on the old one, which is why the texts are
      // padded to equal length.
      break;  // on the message panel of the step before
    case Step::kReadingIndex:
    case Step::kWritingIndex:
      draw(Panel::kUser);
      break;
    case Step::kPackingMessages:
      // The totals count the messages kept from here on.
      context_.totals.figures().messageCount = 0;
      draw(Panel::kMessage);
      break;
    case Step::kUpdatingPointers:
      draw(Panel::kMail);
      break;
  }
  // Written after the switch because draw would wipe it out.
  writeValue(context_, 24, kOperationRow, operationOf(step));
}

void MessagePackPanels::totalIs(std::uint32_t total) {
  // "Of: " starts at column 20 on the user panel and at 22 on the other two, which puts the total
  // at 24 or 26.
  if (panel_ == Panel::kUser) {
    writeNumber(context_, 24, kValueRow, total, 2);
  } else {
    writeNumber(context_, 26, kValueRow, total, 5);
  }
}

void MessagePackPanels::mailPointerLoaded(std::uint32_t user, std::uint16_t pointer) {
  showUserNumber(context_, user);
  showLastMessage(context_, pointer);
}

void MessagePackPanels::messageBegins(std::uint32_t number) {
  showMessageNumber(context_, number);
}

void MessagePackPanels::messageRead(std::string_view from, std::string_view to) {
  constexpr std::string_view blanks = "                    ";
  // Both names are blanked first, as a shorter name would leave the end of the previous one
  // standing.
  writeValue(context_, 19, kNameRow, blanks);
  writeValue(context_, 57, kNameRow, blanks);
  writeValue(context_, 19, kNameRow, from);
  writeValue(context_, 57, kNameRow, to);
}

void MessagePackPanels::messageDecided(MessageDecision decision, bool hasText,
                                       std::uint32_t messagesKept) {
  // A kept message without text matches neither branch, so the status row still shows what an
  // earlier message left there.
  if (decision != MessageDecision::kKept) {
    writeValue(context_, 13, kStatusRow, kStatusDeleted);
  } else if (hasText) {
    writeValue(context_, 13, kStatusRow, kStatusKept);
  }
  // Stored for every decision, dropped messages included, and drawn by messageDone once the
  // message has been dealt with.
  context_.totals.figures().messageCount = static_cast<std::int32_t>(messagesKept);
}

void MessagePackPanels::messageDone() {
  context_.totals.showTotals();
}

void MessagePackPanels::newMailCounted(std::uint32_t number, const SortName& to) {
  showMessageNumber(context_, number);
  writeValue(context_, 17, kNameRow, to.text());
}

// The user number appears before the entry is written and its pointer only afterwards, so between
// the two calls the row below still shows the previous user's pointer.
void MessagePackPanels::mailEntryBegins(std::uint32_t user) {
  showUserNumber(context_, user);
}

void MessagePackPanels::mailEntryWritten(std::uint16_t pointer) {
  showLastMessage(context_, pointer);
}

void MessagePackPanels::finished() {
  clearProgressArea(context_);
  // With no panel drawn, the next step has to be one that draws its own before values are shown
  // again.
  panel_ = Panel::kNone;
}

}  // namespace voziza
