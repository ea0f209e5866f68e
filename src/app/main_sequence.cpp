#include "app/main_sequence.h"

#include <new>

#include "app/dispatch.h"
#include "app/early_answers.h"
#include "app/fatal_exit.h"
#include "app/main_screen.h"
#include "app/menu.h"
#include "app/startup.h"
#include "platform/dos_error.h"
#include "platform/termination.h"

namespace voziza {

int runProgram(Platform& platform, const std::vector<std::string>& arguments) {
  Settings settings;
  MainScreen mainScreen(platform.screen, settings);
  PackContext context{platform, settings, mainScreen};
  int exitCode = 0;
  try {
    try {
      answerBeforeStartUp(platform, arguments);
      refuseUnusableToday(platform);
      if (arguments.empty()) refuseMenuWithoutTerminal(platform);
      startUp(platform, settings);
      refuseWhileJournalExists(platform, settings);
      if (!arguments.empty()) {
        dispatchCommandLine(context, mainScreen, arguments);
      } else {
        menuLoop(context, mainScreen);
      }
      platform.screen.clearScreen();
    } catch (const std::bad_alloc&) {
      throw RuntimeError{dos::kHeapOverflow, "not enough memory for a table"};
    }
  } catch (const ExitProgram& exit) {
    exitCode = exit.exitCode;
  } catch (const RuntimeError& error) {
    reportFatalError(platform, settings, error);
    exitCode = error.errorNumber;
  }
  platform.screen.setCursorShape(CursorShape::kNormal);
  return exitCode;
}

}  // namespace voziza
