// The interactive menu of a run without arguments: six function keys start
// a pack after their option dialogs, F10 ends the run.
#pragma once

#include "app/main_screen.h"
#include "pack/pack_context.h"
#include "platform/platform.h"

namespace voziza {

// Nobody can answer the menu unless standard input and standard output are
// both a terminal, and TERM names a description of it that the screen can
// be drawn with. Otherwise writes one line that says which (what is wrong
// with TERM, naming its value; or that a command letter runs a pack from a
// script) and ends the run with exit code 1 before any file is opened.
void refuseMenuWithoutTerminal(Platform& platform);

// Draws the main screen and runs until F10: before each key the totals
// panel, after each key file base 1 and message base 1 at hand again, with
// their counts read anew (readFirstBaseCounts). F1 to F6 run their dialogs,
// which set `settings`, and the packs with the options they chose; any other
// key only refreshes the totals. Should the keyboard stop answering (the
// terminal is gone), the menu ends as with F10.
void menuLoop(PackContext& context, Settings& settings, MainScreen& mainScreen);

}  // namespace voziza
