// The integrity check of ZPUSER.DAT: the record file itself, and the letter
// index in record 0 against the names of the users as they stand.
#pragma once

#include <cstdint>
#include <optional>

#include "check/data_directory.h"
#include "check/findings.h"

namespace voziza {

struct UserBaseState {
  std::optional<std::uint16_t> userCount;  // when the count could be read
  bool readable = false;                   // every user record can be read
};

// After a user base pack the users stand in ascending order of their
// upper-cased names, and slot k of the letter index holds the first user
// whose name begins with the k-th letter or a later byte. Users out of that
// order, and slots out of step with the names, are inconsistent: the next
// user base pack sorts the users and writes the index again. A base without
// users has no names to be out of step with.
UserBaseState checkUserBase(DataDirectory& data, Findings& findings);

}  // namespace voziza
