// The integrity check of every message base: ZPHEADER.n with the text
// ranges into ZPMSG.n, and ZPINDEX.n against the user base.
#pragma once

#include "check/data_directory.h"
#include "check/findings.h"
#include "check/list_check.h"
#include "check/user_base_check.h"

namespace voziza {

// Damaged, as the message base pack (and the user base pack for ZPINDEX.n,
// the list pack L for the bases it moves or erases) would refuse or stop:
// a missing file; a header file shorter than its count; a message that is
// not deleted whose text range the pack could not read (any such message is
// kept by some day limit); a mail index without an entry for every user.
// Inconsistent, as the packs repair it: a mail index whose count is not the
// user count, and mail pointers beyond the base's message count. A deleted
// message with a damaged range is a note: the pack drops it unread.
void checkMessageBases(DataDirectory& data, Findings& findings, const ListState& messageBases,
                       const UserBaseState& users);

}  // namespace voziza
