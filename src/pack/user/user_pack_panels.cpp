#include "pack/user/user_pack_panels.h"

#include "pack/panels.h"

namespace voziza {
namespace {

constexpr int kLabelColumn = 5;
constexpr int kOperationRow = 19;
constexpr int kCountRow = 20;
constexpr int kDetailRow = 22;
constexpr int kStatusRow = 23;

// The operation texts, each 24 characters, so that a shorter one covers a
// longer one.
constexpr std::string_view kCheckingFreeDiskSpace = "Checking Free Disk Space";
constexpr std::string_view kBackingUp = "Backing up User Database";
constexpr std::string_view kReading = "Reading Users           ";
constexpr std::string_view kSorting = "Sorting Users           ";
constexpr std::string_view kWritingUsers = "Writing Users           ";
constexpr std::string_view kWritingIndexes = "Writing Index Files     ";
constexpr std::string_view kDeletingBackups = "Deleting Backup Files   ";

void writeCountLabels(PackContext& context, std::string_view current) {
  writeLabel(context, kLabelColumn, kOperationRow, "Current Operation: ");
  writeLabel(context, kLabelColumn, kCountRow, current);
  writeLabel(context, 20, kCountRow, "Of: ");
}

// Clears the progress area and writes the labels of the files being renamed
// or deleted.
void showFilePanel(PackContext& context) {
  clearProgressArea(context);
  writeCountLabels(context, "File: ");
}

// Writes the labels of the user being read or written over what is there,
// without clearing.
void showUserStatusPanel(PackContext& context) {
  writeCountLabels(context, "User: ");
  writeLabel(context, kLabelColumn, kDetailRow, "User Name: ");
  writeLabel(context, kLabelColumn, kStatusRow, "Status: ");
}

// Clears the progress area and writes the labels of the mail indexes being
// written.
void showUserPanel(PackContext& context) {
  clearProgressArea(context);
  writeCountLabels(context, "User: ");
  writeLabel(context, kLabelColumn, kDetailRow, "Last Message: ");
}

void showOperation(PackContext& context, std::string_view operation) {
  writeValue(context, 24, kOperationRow, operation);
}

// The number of the file or user at hand, behind "File: " or "User: ".
void showCurrent(PackContext& context, std::int64_t number, int blanks) {
  writeNumber(context, 11, kCountRow, number, blanks);
}

void showStatus(PackContext& context, std::string_view status) {
  writeValue(context, 13, kStatusRow, status);
}

}  // namespace

bool UserPackPanels::countsFiles() const {
  return step_ == Step::kCheckingFreeSpace || step_ == Step::kBackingUp ||
         step_ == Step::kDeletingBackups;
}

void UserPackPanels::stepBegins(Step step) {
  step_ = step;
  switch (step) {
    case Step::kCheckingFreeSpace:
      showFilePanel(context_);
      showOperation(context_, kCheckingFreeDiskSpace);
      break;
    case Step::kBackingUp:
      showOperation(context_, kBackingUp);
      break;
    case Step::kReading:
      // The stage-2 journal carries no base: neither does the totals panel
      // until the first index is written.
      context_.settings.selectedMessageBase = 0;
      context_.settings.userCount = 0;
      showUserStatusPanel(context_);
      showOperation(context_, kReading);
      break;
    case Step::kSorting:
      showOperation(context_, kSorting);
      break;
    case Step::kWritingUsers:
      showOperation(context_, kWritingUsers);
      break;
    case Step::kWritingIndexes:
      showUserPanel(context_);
      showOperation(context_, kWritingIndexes);
      break;
    case Step::kDeletingBackups:
      showFilePanel(context_);
      showOperation(context_, kDeletingBackups);
      break;
  }
}

void UserPackPanels::totalIs(std::uint32_t total) {
  // The number of message bases takes no blanks; the users' total as many
  // as their current number.
  const int blanks = countsFiles() ? 0 : step_ == Step::kWritingIndexes ? 3 : 2;
  writeNumber(context_, 24, kCountRow, total, blanks);
}

void UserPackPanels::messageBaseIs(unsigned base) {
  context_.settings.selectedMessageBase = static_cast<std::uint16_t>(base);
  context_.totals.showTotals();
  if (countsFiles()) showCurrent(context_, base, 3);
}

void UserPackPanels::userRead(std::uint32_t record, std::string_view name) {
  showCurrent(context_, record, 2);
  writePaddedValue(context_, 16, kDetailRow, name, 20);
}

void UserPackPanels::userDecided(UserDecision decision, std::uint16_t usersKept) {
  context_.settings.userCount = usersKept;
  // An expired user goes without a status line, deleted or not.
  if (decision == UserDecision::kExpired) return;
  showStatus(context_, decision == UserDecision::kDeleted ? "Deleted" : "Ok     ");
  context_.totals.showTotals();
}

void UserPackPanels::userToWrite(std::uint32_t newRecord) {
  showCurrent(context_, newRecord, 2);
}

void UserPackPanels::userWritten(std::string_view name) {
  writePaddedValue(context_, 16, kDetailRow, name, 18);
}

void UserPackPanels::mailEntryWritten(std::uint32_t newRecord, std::uint16_t pointer) {
  showCurrent(context_, newRecord, 3);
  writeNumber(context_, 19, kDetailRow, pointer, 5);
}

void UserPackPanels::finished() {
  clearProgressArea(context_);
}

}  // namespace voziza
