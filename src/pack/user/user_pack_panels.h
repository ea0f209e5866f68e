// The main screen's view of a user base pack: the progress panels in the
// progress area and the totals panel above it, drawn as the pack tells its
// progress (user_pack_progress.h).
//
// Each step shows one of three panels, its operation text and its numbers
// at fixed cells; a number is followed by a few blanks that wipe out the
// digits of a longer earlier one:
//  - the file panel (the area cleared; "File: " n "Of: " the number of
//    message bases) while the free space is checked, the backups are made
//    and deleted;
//  - the user status panel ("User: ", "Of: ", "User Name: ", "Status: ",
//    written over what is there) while users are read, sorted and written;
//  - the user panel (the area cleared; "User: ", "Of: ", "Last Message: ")
//    while the mail indexes are written.
// The totals panel draws from the settings record: this view sets its user
// count (the users kept so far, from 0 when reading begins) and its current
// message base (the base at hand, 0 from the stage-2 journal on until the
// first index is written) and redraws it where the board does, after every
// user that has not expired and at every message base. What it leaves there
// when the pack ends stays for the next pack of the same run.
#pragma once

#include <cstdint>
#include <string_view>

#include "pack/pack_context.h"
#include "pack/user/user_pack_progress.h"

namespace voziza {

class UserPackPanels final : public UserPackProgress {
 public:
  explicit UserPackPanels(PackContext& context) : context_(context) {}

  void stepBegins(Step step) override;
  void totalIs(std::uint32_t total) override;
  void messageBaseIs(unsigned base) override;
  void userRead(std::uint32_t record, std::string_view name) override;
  void userDecided(UserDecision decision, std::uint16_t usersKept) override;
  void userToWrite(std::uint32_t newRecord) override;
  void userWritten(std::string_view name) override;
  void mailEntryWritten(std::uint32_t newRecord, std::uint16_t pointer) override;
  void finished() override;

 private:
  // Whether the step shows the file panel: message bases, not users.
  bool countsFiles() const;

  PackContext& context_;
  Step step_ = Step::kCheckingFreeSpace;
};

}  // namespace voziza
