// The size a terminal needs to show the screen, and what it shows while it
// is smaller: the screen's 80 x 25 cells do not fit, and cutting them off
// would hide rows (the last row of the main screen, the dialogs' prompts)
// without a word why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace voziza {

// Whether a terminal `width` columns wide and `height` rows high holds the
// whole screen.
bool holdsTheScreen(int width, int height);

// What a terminal too small for the screen shows instead: one line that
// says the size needed and the size it has ("voziza needs a terminal of at
// least 80 x 25 characters; this one has 80 x 24."), broken at blanks into
// lines of at most `width` characters where it is too wide.
std::vector<std::string> tooSmallLines(std::string_view programName, int width, int height);

}  // namespace voziza
