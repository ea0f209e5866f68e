// The questions the menu asks before a pack, in the progress area of the
// main screen: the base number of a single-base pack and the three option
// dialogs. They set the settings record (what the sysop chose) and cannot
// cancel the pack that follows: Esc ends a field and keeps its value.
//
// The options stay in the settings record for the rest of the run, so each
// dialog starts with what the previous one left. The user and the message
// dialog share dayLimit.
#pragma once

#include "pack/pack_context.h"

namespace voziza {

enum class BaseKind { kFileBases, kMessageBases };

// "Pack File Base Number: " (selectedFileBase, 1 to fileBaseCount) or
// "Pack Message Base Number: " (selectedMessageBase, 1 to messageBaseCount)
// in a number field of 3 cells at column 5, row 19, then clears the progress
// area. By the number field's rules a count of 0 takes any number from 1 to
// 65,535, and a count of 1 takes 0 as well, which selects all bases.
void askBaseNumber(PackContext& context, Settings& settings, BaseKind kind);

// "User Compressor Options": the days since the last call (dayLimit, 0 to 999).
void userOptionsDialog(PackContext& context, Settings& settings);
// "File Compressor Options": sort by Date or Name (sortKey; the field starts
// on Date while none was chosen), Normal or Reverse (sortDirection), and
// whether entries whose file is missing go (killMissingFiles).
void fileOptionsDialog(PackContext& context, Settings& settings);
// "Message Compressor Options": the days to keep messages (dayLimit, 0 to
// 999) and whether read private messages go (killPrivateRead).
void messageOptionsDialog(PackContext& context, Settings& settings);

}  // namespace voziza
