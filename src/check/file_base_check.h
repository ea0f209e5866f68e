// The integrity check of every file base's ZPFILES.n.
#pragma once

#include "check/data_directory.h"
#include "check/findings.h"
#include "check/list_check.h"

namespace voziza {

// ZPFILES.n of every base that ZPFBASE.DAT lists, as the file base pack (and,
// for the bases it must move or erase, the list pack K) reads it. Start-up
// reads the count of ZPFILES.1 even when no base is listed.
void checkFileBases(DataDirectory& data, Findings& findings, const ListState& fileBases);

// A file whose count start-up reads although no pack reads its records:
// it must exist and hold at least its count.
void checkStartUpCount(DataDirectory& data, Findings& findings, const std::string& name);

}  // namespace voziza
