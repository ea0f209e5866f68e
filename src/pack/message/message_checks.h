// The check before change of a message base pack: everything that would stop
// the pack half way and that the files' sizes and counts show in advance is
// looked at before the first rename. A failed check stops the pack
// (pack/stop.h): a refusal that names the file (and the message), no
// journal left, no file changed.
#pragma once

#include <cstdint>

#include "pack/pack_context.h"
#include "store/message_files.h"

namespace voziza {

// What the free-space test needs, measured by the check.
struct MessageBaseSizes {
  std::uint64_t headerBytes = 0;  // ZPHEADER.n
  std::uint64_t textBytes = 0;    // ZPMSG.n
  std::uint16_t userCount = 0;    // the record count of ZPUSER.DAT
};

// Whether the copying pass could not read a message's text from a ZPMSG.n of
// `textBytes` bytes: a negative offset, the end before the start, or a text
// that runs past the end of the file. An empty text is never read, wherever
// it points.
bool hasDamagedTextRange(const MessageHeaderRecord& header, std::uint64_t textBytes);

// The checks of a run of packMessageBases before it changes anything, so
// that its "nothing was changed" holds for the whole run:
// - one base (selectedMessageBase n >= 1): n above 999
//   (checkMessageBaseNumber), and "there is no message base n" when none of
//   ZPHEADER.n, ZPMSG.n and ZPINDEX.n exists: a base number the board does
//   not have leaves no journal behind. A base with some of them keeps the
//   missing-file stop;
// - every base: more than 999 (checkMessageBaseCount), then
//   checkMessageBaseBeforeChange on `today` for each base whose three files
//   exist. A base without them is left to the missing-file stop when the run
//   comes to it.
void checkMessageBasesBeforeChange(PackContext& context, std::uint16_t today);

// Stops the pack with the board's missing-file stop, the stage-1 journal
// kept, when ZPHEADER.n, ZPMSG.n or ZPINDEX.n does not exist (tested in that
// order).
void checkMessageBaseFilesExist(PackContext& context, std::uint16_t baseNumber);

// Refuses a run over every base when ZPMBASE.DAT lists more bases than DOS
// names allow, before any base is packed.
void checkMessageBaseCount(PackContext& context);
// Refuses a base number that no DOS name can carry.
void checkMessageBaseNumber(std::uint16_t baseNumber);

// Checks base `baseNumber`, whose three files exist: no backup or work file
// (HEADER.REP, MSG.REP, INDEX.REP, HEADER.DAT, MSG.DAT) in the way; no twin
// of the base's three files in other letter case (twin_names.h); ZPUSER.DAT
// and ZPHEADER.n as long as their counts say, each count at most 32,767;
// ZPINDEX.n at least 3 x (users + 1) bytes; and every message that the pack
// will copy (as decideMessage and hasNoText decide on `today`) with a text
// range inside ZPMSG.n, its end not before its start, no negative offset,
// and all of them together small enough for the new ZPMSG.n.
MessageBaseSizes checkMessageBaseBeforeChange(PackContext& context, std::uint16_t baseNumber,
                                              std::uint16_t today);

}  // namespace voziza
