// The progress of a user base pack (the convention of pack/progress.h).
//
// The execution (user_pack_execution.h) tells it what happens, between its
// file operations where the board's panels change: the main screen's
// observer is UserPackPanels (user_pack_panels.h), which draws the file,
// user status and user panels and the totals panel's user count and current
// message base.
#pragma once

#include <cstdint>
#include <string_view>

#include "pack/progress.h"
#include "pack/user/user_decision.h"

namespace voziza {

class UserPackProgress {
 public:
  // The steps of the pack, in their order.
  enum class Step {
    kCheckingFreeSpace,  // the stage-1 journal is written; the free space is measured next
    kBackingUp,          // ZPUSER.DAT and the mail indexes renamed to their backups
    kReading,            // the stage-2 journal is written; the users of USER.REP judged
    kSorting,            // the kept users put in name order
    kWritingUsers,       // the new ZPUSER.DAT, created and given its owner
    kWritingIndexes,     // a new ZPINDEX.n per message base
    kDeletingBackups,    // the new files and their names are on the disk
  };

  virtual ~UserPackProgress() = default;

  // A step begins.
  virtual void stepBegins(Step step) = 0;
  // The total of the step: the message bases while backing up and deleting,
  // the records of USER.REP while reading and writing users and indexes.
  virtual void totalIs(std::uint32_t total) = 0;
  // Backing up and deleting: the mail index of this message base is renamed
  // or deleted next; writing indexes: its new index is written next.
  virtual void messageBaseIs(unsigned base) = 0;
  // Reading: record `record` of USER.REP, with its name as read.
  virtual void userRead(std::uint32_t record, std::string_view name) = 0;
  // Reading: what the pack does with the user just read, and how many users
  // it keeps so far.
  virtual void userDecided(UserDecision decision, std::uint16_t usersKept) = 0;
  // Writing users: the user who becomes record `newRecord` is read from the
  // backup next.
  virtual void userToWrite(std::uint32_t newRecord) = 0;
  // Writing users: that user was read, with this name; it is written next.
  virtual void userWritten(std::string_view name) = 0;
  // Writing indexes: the entry of user `newRecord`, with its mail pointer,
  // is written next.
  virtual void mailEntryWritten(std::uint32_t newRecord, std::uint16_t pointer) = 0;
  // The pack is done: its backups and its journal are gone.
  virtual void finished() = 0;
};

// Nothing shown.
class SilentUserPackProgress final : public UserPackProgress {
 public:
  void stepBegins(Step) override {}
  void totalIs(std::uint32_t) override {}
  void messageBaseIs(unsigned) override {}
  void userRead(std::uint32_t, std::string_view) override {}
  void userDecided(UserDecision, std::uint16_t) override {}
  void userToWrite(std::uint32_t) override {}
  void userWritten(std::string_view) override {}
  void mailEntryWritten(std::uint32_t, std::uint16_t) override {}
  void finished() override {}
};

}  // namespace voziza
