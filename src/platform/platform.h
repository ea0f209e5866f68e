// The seams of one run, bundled: everything the program does to the world
// goes through one of these. main() builds the real ones; tests build their
// own and run the whole program in-process.
#pragma once

#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace voziza {

struct Platform {
  FileSystem& files;
  Screen& screen;
  Keyboard& keyboard;
  Console& console;
  Clock& clock;
  const Environment& environment;
  // The program's own name, at the start of the lines it writes about
  // itself ("voziza: ...", "vurozuri: ...").
  std::string_view programName = "voziza";
};

}  // namespace voziza
