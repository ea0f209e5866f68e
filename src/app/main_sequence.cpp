/*
 * Sets up the state that the whole run shares, then passes the early answers and refusals,
 * start-up and the journal check before one command or the menu runs. A step ends the run early by
 * throwing: ExitProgram brings its own exit code, while a RuntimeError is reported and its number
 * becomes the code.
 */
#include "app/main_sequence.h"

#include <new>

#include "app/dispatch.h"
#include "app/main_screen.h"
#include "app/menu.h"
#include "frame/archived_pack.h"
#include "frame/command_line.h"
#include "frame/data_directory_lock.h"
#include "frame/early_answers.h"
#include "frame/fatal_exit.h"
#include "frame/journal_refusal.h"
#include "frame/startup.h"
#include "platform/dos_error.h"
#include "platform/termination.h"

namespace voziza {

int runProgram(Platform& platform, const std::vector<std::string>& arguments) {
  Settings settings;
  RunState run;
  MainScreen mainScreen(platform.screen, settings);
  PackContext context{platform, settings, run, mainScreen};
  int exitCode = 0;
  // Held to the end of the run, the fatal-exit report included.
  std::unique_ptr<DirectoryLock> lock;
  try {
    // The inner try turns a lack of memory into a RuntimeError; a handler beside it could not
    // catch that, so the outer try does.
    try {
      answerBeforeStartUp(platform, arguments);
      refuseUnusableToday(platform);
      refuseUnusableArchive(platform);
      if (arguments.empty()) refuseMenuWithoutTerminal(platform);
      // The help screen changes nothing; every other run may change files.
      const bool changesFiles = arguments.empty() || commandOf(arguments) != Command::kHelp;
      // The lock is taken inside start-up because the data directory becomes known only there.
      startUp(platform, settings, [&](const std::string& dataDirectory) {
        if (changesFiles) lock = lockDataDirectory(platform, dataDirectory, LockMode::kExclusive);
      });
      mainScreen.figures() = startingTotals(settings);
      refuseWhileJournalExists(platform, settings);
      if (!arguments.empty()) {
        dispatchCommandLine(context, settings, mainScreen, arguments);
      } else {
        menuLoop(context, settings, mainScreen);
      }
      platform.screen.clearScreen();
    } catch (const std::bad_alloc&) {
      throw RuntimeError{dos::kHeapOverflow, "not enough memory for a table"};
    }
  } catch (const ExitProgram& exit) {
    exitCode = exit.exitCode;
  } catch (const RuntimeError& error) {
    reportFatalError(platform, run, error);
    exitCode = error.errorNumber;
  }
  // Packs hide the cursor, so it is shown again after a caught error too.
  platform.screen.setCursorShape(CursorShape::kNormal);
  return exitCode;
}

}  // namespace voziza
