/*
 * Checks what a well-formed user file must also satisfy: its names stand in order, and the letter
 * index in record 0 agrees with them. checkUserBase lets checkRecordFile judge the file first and
 * goes on only if it is readable and has users. One pass then loads the names into a table that
 * both checks share. The sort key and the expected index come from the user pack's own types and
 * functions, so the check and the pack cannot disagree about them.
 */
#include "check/user_base_check.h"

#include <array>

#include "check/record_file_check.h"
#include "check/wording.h"
#include "pack/user/kept_users.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/user_file.h"

namespace voziza {
namespace {

constexpr const char* kRepairedByUserPack = "voziza U sorts the users and writes the index again";

// The users as they stand, in record order, as the user base pack's table
// holds them.
KeptUserTable usersInRecordOrder(RecordFile& file, std::uint16_t count) {
  KeptUserTable users;
  users.reserve(count);
  // Record 0 holds the count and the letter index, so users start at record 1 and the user of
  // record r lands at position r - 1 of the table. Both checks below rely on that.
  for (std::uint32_t record = 1; record <= count; ++record) {
    // Names are upper-cased before they become sort keys, so a difference in case alone does not
    // count as disorder.
    users.push_back(KeptUser{SortName(upperCase(readUser(file, record).name)),
                             static_cast<std::uint16_t>(record)});
  }
  return users;
}

void checkNameOrder(const KeptUserTable& users, Findings& findings) {
  std::vector<std::uint32_t> outOfOrder;
  for (std::size_t i = 1; i < users.size(); ++i) {
    // Each name is compared only with the one before it, and equal names pass. For ADAMS, COLE,
    // BAKER, BROWN only user 3 is listed, as BROWN sorts after BAKER; the figure counts the places
    // where the order falls back, not all users who would move.
    if (users[i - 1].name.compare(users[i].name) > 0) outOfOrder.push_back(users[i].recordNumber);
  }
  if (outOfOrder.empty()) return;
  // At least 2, because the loop starts with the second user; that keeps the position first - 2,
  // the user before it, inside the table.
  const std::uint32_t first = outOfOrder.front();
  findings.add(FindingCode::kUsersOutOfOrder, kUserFileName,
               clauses({"the users are not in name order, which the letter index relies on: " +
                            counted(outOfOrder.size(), "user") +
                            " stand after a name that sorts later (the first, user " +
                            numberText(first) + " " + users[first - 1].name.text() + ", after " +
                            users[first - 2].name.text() + ")",
                        kRepairedByUserPack}),
               outOfOrder);
}

void checkLetterIndex(RecordFile& file, const KeptUserTable& users, Findings& findings) {
  const std::array<std::uint16_t, 26> expected = letterIndex(users);
  std::size_t differing = 0;
  std::size_t firstSlot = 0;
  std::int32_t firstHeld = 0;
  // Slot k lies k slots into record 0, after the count. Going down from Z leaves the lowest
  // differing slot in firstSlot: if slots 20 and 3 differ, 3 is stored last, and 'A' + 3 - 1 names
  // the letter C.
  for (std::size_t k = 26; k >= 1; --k) {
    const std::int32_t held = file.readInteger(kLetterIndexSlotSize * k, 2);
    if (held != expected[k - 1]) {
      ++differing;
      firstSlot = k;
      firstHeld = held;
    }
  }
  if (differing == 0) return;
  const char letter = static_cast<char>('A' + firstSlot - 1);
  findings.add(FindingCode::kLetterIndexOutOfStep, kUserFileName,
               clauses({"the letter index in record 0 is out of step with the names: " +
                            numberText(static_cast<std::int64_t>(differing)) +
                            " of its 26 slots differ (the slot of " + std::string(1, letter) +
                            " holds " + numberText(firstHeld) + ", where the names give " +
                            numberText(expected[firstSlot - 1]) + ")",
                        kRepairedByUserPack}),
               {0});
}

}  // namespace

UserBaseState checkUserBase(DataDirectory& data, Findings& findings) {
  // The two true values are readAtStartUp and wholeHeader. The text for a missing file is empty
  // because checkRecordFile already says that voziza cannot start.
  RecordFileRule rule{kUserFileName,
                      kUserRecordSize,
                      "user",
                      true,
                      true,
                      "",
                      "voziza U (and M, while it counts users) refuses to run on it"};
  RecordFileState file = checkRecordFile(data, findings, rule);
  UserBaseState state;
  // Passed on even when a later test failed, so the report can still show how many users the file
  // claims.
  if (file.counted) state.userCount = file.count;
  if (!file.readable) return state;
  state.readable = true;
  if (file.count == 0) return state;
  // The file is opened a second time here and can still fail while its records are read. Findings
  // added before the failure stay, but the state is set back to unreadable.
  try {
    RecordFile users = data.open(kUserFileName);
    const KeptUserTable table = usersInRecordOrder(users, file.count);
    checkNameOrder(table, findings);
    checkLetterIndex(users, table, findings);
    users.close();
  } catch (const RuntimeError& error) {
    findings.add(FindingCode::kFileUnreadable, kUserFileName,
                 "cannot be read (" + error.detail + ")");
    state.readable = false;
  }
  return state;
}

}  // namespace voziza
