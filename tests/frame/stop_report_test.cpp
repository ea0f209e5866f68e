#include "frame/stop_report.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/termination.h"
#include "store/journal_file.h"
#include "testing/capturing_console.h"
#include "testing/fixed_clock.h"
#include "testing/map_environment.h"
#include "testing/memory_file_system.h"
#include "testing/scripted_keyboard.h"

namespace voziza {
namespace {

// A run whose pack has written its stage-1 journal, on seams of memory.
struct StoppedRun {
  explicit StoppedRun(bool batch) {
    files.makeDirectory("/DATA");
    settings.dataDirectory = "C:\\DATA\\";
    settings.batchMode = batch ? 1 : 0;
    writeJournal(files, settings.dataDirectory, JournalKind::kMessageBase, 2, 1);
    settings.journalActive = 1;
    keyboard.push('x');
    screen.setCursorShape(CursorShape::kHidden);  // as while a pack runs
  }

  // The exit code the report ends the run with.
  int report(const Stop& stop) {
    try {
      reportingStops(context, [&] { stopPack(stop); });
    } catch (const ExitProgram& exit) {
      return exit.exitCode;
    }
    return -1;
  }

  struct : TotalsPanel {
    void showTotals() override {}
  } totals;
  MapEnvironment environment;
  MemoryFileSystem files{environment};
  Screen screen;
  ScriptedKeyboard keyboard;
  CapturingConsole console;
  FixedClock clock{CalendarDate{1993, 7, 14}};
  Platform platform{files, screen, keyboard, console, clock, environment};
  Settings settings;
  PackContext context{platform, settings, totals};
};

// Every kind of stop as the sysop sees it, and as its lines tell it: its
// lines, the key wait of an interactive run, the cursor, the journal the pack wrote (kept only by
// the board's missing-file stop) and exit code 1.
TEST(StopReportTest, EachStopHasItsLinesKeyWaitAndJournal) {
  struct Case {
    const char* what;
    Stop stop;
    const char* lines;
    bool keepsJournal;
  };
  const Case cases[] = {
      {"not enough space", Stop::notEnoughSpace(1024, "this message base"),
       "\nERROR: VOZIZA.EXE requires 2k free disk\nspace to compress this message base!\n", false},
      {"a missing file", Stop::missingFile("ZPINDEX.2"),
       "File: ZPINDEX.2 does not exist!\n\nPlease run VUROZURI.EXE to recreate the file!\n", true},
      {"a refusal", Stop::refused("ZPHEADER.2 is 3 bytes long, too short for its 1 messages"),
       "\nERROR: ZPHEADER.2 is 3 bytes long, too short for its 1 messages; nothing was "
       "changed.\n",
       false},
      {"no message base", Stop::noSuchBase(Stop::BaseList::kMessageBases, 7),
       "\nERROR: there is no message base 7; nothing was changed.\n", false},
      {"no file base", Stop::noSuchBase(Stop::BaseList::kFileBases, 12),
       "\nERROR: there is no file base 12; nothing was changed.\n", false},
  };
  for (const Case& c : cases) {
    for (bool batch : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (batch ? ", from the command line" : ", from the menu"));
      StoppedRun run(batch);
      // The stop's lines as text are what the report writes, up to the line
      // end behind a key wait.
      std::string text;
      for (const std::string& line : stopLines(c.stop, run.settings))
        text += line + "\n";
      EXPECT_EQ(run.report(c.stop), 1);
      const std::string wait = !batch ? c.keepsJournal ? "\nPress any key to continue..."
                                                       : "\nPress any key to continue...\n"
                                      : "";
      EXPECT_EQ(run.console.output(), std::string(c.lines) + wait + "\n");
      EXPECT_EQ(text + (!batch && c.keepsJournal ? "" : "\n"), run.console.output());
      EXPECT_EQ(run.keyboard.keysLeft(), batch ? 1u : 0u);
      EXPECT_EQ(journalExists(run.files, run.settings.dataDirectory), c.keepsJournal);
      EXPECT_EQ(run.settings.journalActive, c.keepsJournal ? 1 : 0);
      // The board's missing-file stop shows the cursor only for its key wait.
      EXPECT_EQ(run.screen.cursorShape(),
                c.keepsJournal && batch ? CursorShape::kHidden : CursorShape::kNormal);
    }
  }
}

// A stop before the pack wrote any journal leaves the journal of an earlier
// run where it is: it is not this run's to delete.
TEST(StopReportTest, AJournalThisRunDidNotWriteStays) {
  StoppedRun run(true);
  run.settings.journalActive = 0;
  EXPECT_EQ(run.report(Stop::refused("ZPOLD.DAT already exists")), 1);
  EXPECT_TRUE(journalExists(run.files, run.settings.dataDirectory));
}

}  // namespace
}  // namespace voziza
