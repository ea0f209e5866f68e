// The files of a user base pack, all in the data directory: the user file,
// the mail index of every message base, and the backup names they are
// renamed to while the pack runs.
#pragma once

#include <string>

#include "pack/settings.h"

namespace voziza {

constexpr const char* kUserFileName = "ZPUSER.DAT";
constexpr const char* kUserBackupName = "USER.REP";

// ZPINDEX.n
inline std::string mailIndexName(unsigned base) {
  return baseFileName("ZPINDEX", base);
}
// INDEXn.REP
inline std::string mailIndexBackupName(unsigned base) {
  return "INDEX" + std::to_string(base) + ".REP";
}

}  // namespace voziza
