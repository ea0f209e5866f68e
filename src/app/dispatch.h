// Runs the one command of a command-line run.
#pragma once

#include <string>
#include <vector>

#include "app/main_screen.h"
#include "pack/pack_context.h"

namespace voziza {

// Reads the command line into the settings record, makes the run a batch
// run (nothing waits for a key), hides the cursor and runs the command of
// the first letter that the first argument contains, with the options and
// the base the command line chose. F, U and M draw the main screen and its
// totals first.
void dispatchCommandLine(PackContext& context, Settings& settings, MainScreen& mainScreen,
                         const std::vector<std::string>& arguments);

}  // namespace voziza
