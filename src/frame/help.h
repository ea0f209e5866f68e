// The help screen of the command line.
#pragma once

#include "platform/console.h"

namespace voziza {

// Writes the help lines at the cursor, without clearing the screen, and
// ends the run with exit code 0.
[[noreturn]] void showHelp(Console& console);

}  // namespace voziza
