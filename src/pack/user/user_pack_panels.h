// The progress panels of the user base packer in the progress area of the
// main screen. Each step of the pack shows one of three panels, its
// operation text and its numbers at fixed cells; a number is followed by a
// few blanks that wipe out the digits of a longer earlier one.
#pragma once

#include <cstdint>
#include <string_view>

#include "pack/pack_context.h"

namespace voziza::user_panels {

// The operation texts, each 24 characters, so that a shorter one covers a
// longer one.
constexpr std::string_view kCheckingFreeDiskSpace = "Checking Free Disk Space";
constexpr std::string_view kBackingUp = "Backing up User Database";
constexpr std::string_view kReading = "Reading Users           ";
constexpr std::string_view kSorting = "Sorting Users           ";
constexpr std::string_view kWritingUsers = "Writing Users           ";
constexpr std::string_view kWritingIndexes = "Writing Index Files     ";
constexpr std::string_view kDeletingBackups = "Deleting Backup Files   ";

// Clears the progress area and writes the labels of the files being
// renamed or deleted: "File: " n "Of: " the number of message bases.
void showFilePanel(PackContext& context);
// Writes the labels of the user being read or written over what is there,
// without clearing: "User: ", "Of: ", "User Name: " and "Status: ".
void showUserStatusPanel(PackContext& context);
// Clears the progress area and writes the labels of the mail indexes being
// written: "User: ", "Of: " and "Last Message: ".
void showUserPanel(PackContext& context);

void showOperation(PackContext& context, std::string_view operation);
// The number of the file or user at hand, behind "File: " or "User: ".
void showCurrent(PackContext& context, std::int64_t number, int blanks);
// The total behind "Of: ".
void showTotal(PackContext& context, std::int64_t number, int blanks);
void showUserName(PackContext& context, std::string_view name, int blanks);
// "Ok     " or "Deleted" behind "Status: ".
void showStatus(PackContext& context, std::string_view status);
// The mail pointer behind "Last Message: ".
void showMailPointer(PackContext& context, std::uint16_t pointer);

}  // namespace voziza::user_panels
