#include "frame/fatal_exit.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/capturing_console.h"
#include "testing/fixed_clock.h"
#include "testing/map_environment.h"
#include "testing/memory_file_system.h"
#include "testing/scripted_keyboard.h"

namespace voziza {
namespace {

// The report of a fatal error in every run it can end: with and without the
// repair advice, from the command line and from the menu. The lines as text
// are what the report writes, with the key wait behind the last one, and the
// detail goes to standard error.
TEST(FatalExitTest, TheLinesAreWhatTheReportWrites) {
  struct Case {
    const char* what;
    int journalActive;
    int oldListKept;
    int batchMode;
    const char* output;
  };
  const Case cases[] = {
      {"nothing changed, command line", 0, 0, 1, "\nRuntime error 5 at address 0000:0000\n\n"},
      {"nothing changed, menu", 0, 0, 0,
       "\nRuntime error 5 at address 0000:0000\n\nPress any key to continue...\n"},
      {"journal written, command line", 1, 0, 1,
       "\nRuntime error 5 at address 0000:0000\n\nPlease run VUROZURI.EXE to repair your "
       "damaged data files.\n\n"},
      {"old list kept, menu", 0, 1, 0,
       "\nRuntime error 5 at address 0000:0000\n\nPlease run VUROZURI.EXE to repair your "
       "damaged data files.\n\nPress any key to continue...\n"},
  };
  const RuntimeError error{5, "cannot open C:\\DATA\\ZPUSER.DAT"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapEnvironment environment;
    MemoryFileSystem files{environment};
    Screen screen;
    ScriptedKeyboard keyboard;
    keyboard.push('x');
    CapturingConsole console;
    FixedClock clock{CalendarDate{1993, 7, 14}};
    Platform platform{files, screen, keyboard, console, clock, environment};
    Settings settings;
    settings.journalActive = c.journalActive;
    settings.oldListKept = c.oldListKept;
    settings.batchMode = c.batchMode;

    std::string text;
    for (const std::string& line : fatalErrorLines(settings, error))
      text += line + "\n";
    reportFatalError(platform, settings, error);
    EXPECT_EQ(console.output(), c.output);
    EXPECT_EQ(text + (c.batchMode == 1 ? "\n" : ""), console.output());
    EXPECT_EQ(console.diagnostics(), "voziza: cannot open C:\\DATA\\ZPUSER.DAT\n");
    EXPECT_EQ(keyboard.keysLeft(), c.batchMode == 1 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace voziza
