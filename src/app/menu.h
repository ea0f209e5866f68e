// The interactive menu of a run without arguments: six function keys start
// a pack after their option dialogs, F10 ends the run.
#pragma once

#include "app/main_screen.h"
#include "pack/pack_context.h"

namespace voziza {

// Runs until F10. Needs a keyboard and a screen: without a terminal on both
// standard input and standard output it writes why and ends with exit code 1.
void menuLoop(PackContext& context, MainScreen& mainScreen);

}  // namespace voziza
