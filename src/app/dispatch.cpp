#include "app/dispatch.h"

#include "frame/archived_pack.h"
#include "frame/command_line.h"
#include "frame/help.h"
#include "frame/stop_report.h"
#include "pack/file/file_packer.h"
#include "pack/list/list_packers.h"
#include "pack/mail_index/mail_index_commands.h"
#include "pack/message/message_packer.h"
#include "pack/user/user_packer.h"
#include "platform/terminal_restore.h"

namespace voziza {
namespace {

// Runs the command with the options of the command line; F, U and M on the
// main screen, whose totals show the bases chosen before the pack begins.
void run(PackContext& context, const Settings& settings, MainScreen& mainScreen, Command command) {
  auto withMainScreen = [&](const auto& pack) {
    mainScreen.figures().fileBase = settings.selectedFileBase;
    mainScreen.figures().messageBase = settings.selectedMessageBase;
    mainScreen.drawMainScreen();
    mainScreen.showTotals();
    pack();
  };
  switch (command) {
    case Command::kHelp:
      showHelp(context.console());
    case Command::kPackFileBases:
      withMainScreen(
          [&] { packFileBases(context, settings.selectedFileBase, filePackOptionsOf(settings)); });
      break;
    case Command::kPackUserBase:
      withMainScreen(
          [&] { packUserBase(context, settings.dayLimit, settings.selectedMessageBase); });
      break;
    case Command::kPackBulletinList:
      packBulletinList(context);
      break;
    case Command::kPackDoorList:
      packDoorList(context);
      break;
    case Command::kPackFileBaseList:
      packFileBaseList(context);
      break;
    case Command::kPackMessageBaseList:
      packMessageBaseList(context);
      break;
    case Command::kIndexCommandH:
      indexCommandH(context);
      break;
    case Command::kPackMessageBases:
      withMainScreen([&] {
        packMessageBases(context, settings.selectedMessageBase, messagePackOptions(settings));
      });
      break;
    case Command::kIndexCommandA:
      indexCommandA(context, settings.selectedMessageBase);
      break;
    case Command::kIndexCommandX:
      indexCommandX(context, settings.selectedMessageBase, settings.messageNumberLimit);
      break;
  }
}

}  // namespace

void dispatchCommandLine(PackContext& context, Settings& settings, MainScreen& mainScreen,
                         const std::vector<std::string>& arguments) {
  const Command command = readCommandLine(arguments, settings);
  context.run.batchMode = true;
  context.screen().setCursorShape(CursorShape::kHidden);
  // A Ctrl-C, a hang-up or a shutdown waits until the command is done, and
  // until the report of a stop is written.
  terminal_restore::DeferredTermination whileThePackRuns;
  reportingStops(context, [&] {
    runArchived(context, command, arguments, [&] { run(context, settings, mainScreen, command); });
  });
}

}  // namespace voziza
