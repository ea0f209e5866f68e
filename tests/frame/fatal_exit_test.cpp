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
    bool journalActive;
    bool oldListKept;
    bool batchMode;
    const char* output;
  };
  const Case cases[] = {
      {"nothing changed, command line", false, false, true,
       "\nRuntime error 5 at address 0000:0000\n\n"},
      {"nothing changed, menu", false, false, false,
       "\nRuntime error 5 at address 0000:0000\n\nPress any key to continue...\n"},
      {"journal written, command line", true, false, true,
       "\nRuntime error 5 at address 0000:0000\n\nPlease run VUROZURI.EXE to repair your "
       "damaged data files.\n\n"},
      {"old list kept, menu", false, true, false,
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
    RunState run;
    run.journalActive = c.journalActive;
    run.oldListKept = c.oldListKept;
    run.batchMode = c.batchMode;

    std::string text;
    for (const std::string& line : fatalErrorLines(run, error))
      text += line + "\n";
    reportFatalError(platform, run, error);
    EXPECT_EQ(console.output(), c.output);
    EXPECT_EQ(text + (c.batchMode ? "\n" : ""), console.output());
    EXPECT_EQ(console.diagnostics(), "voziza: cannot open C:\\DATA\\ZPUSER.DAT\n");
    EXPECT_EQ(keyboard.keysLeft(), c.batchMode ? 1u : 0u);
  }
}

}  // namespace
}  // namespace voziza
