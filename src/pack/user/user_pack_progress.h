// The progress of a user base pack (the convention of pack/progress.h).
//
// The panels it feeds today: the file, user status and user panels of
// user_pack_panels.h, and the totals panel (its user count and current
// message base).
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
    kCheckingFreeSpace,  // file panel
    kBackingUp,          // file panel: the mail indexes renamed to INDEXn.REP
    kReading,            // user status panel: the users of USER.REP judged
    kSorting,            // user status panel
    kWritingUsers,       // user status panel: the new ZPUSER.DAT
    kWritingIndexes,     // user panel: a new ZPINDEX.n per message base
    kDeletingBackups,    // file panel
  };

  virtual ~UserPackProgress() = default;

  // A step begins: its panel and its operation text.
  virtual void stepBegins(Step step) = 0;
  // The total behind "Of: ": the message bases while backing up and
  // deleting, the records of USER.REP while reading and writing.
  virtual void totalIs(std::uint32_t total) = 0;
  // Backing up and deleting: the mail index of this message base is renamed
  // or deleted next; writing indexes: its new index is written next.
  virtual void messageBaseIs(unsigned base) = 0;
  // Reading: record `record` of USER.REP was read; its name.
  virtual void userRead(std::uint32_t record, std::string_view name) = 0;
  // Reading: what the pack does with the user just read, and how many users
  // it keeps so far. An expired user gets no status.
  virtual void userDecided(UserDecision decision, std::uint16_t usersKept) = 0;
  // Writing users: the user who becomes record `newRecord`, and the name.
  virtual void userWritten(std::uint32_t newRecord, std::string_view name) = 0;
  // Writing indexes: the entry of user `newRecord` with its mail pointer.
  virtual void mailEntryWritten(std::uint32_t newRecord, std::uint16_t pointer) = 0;
  // The pack is done: the progress area is cleared.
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
  void userWritten(std::uint32_t, std::string_view) override {}
  void mailEntryWritten(std::uint32_t, std::uint16_t) override {}
  void finished() override {}
};

}  // namespace voziza
