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

// Runs the command; F, U and M on the main screen with its totals.
void run(PackContext& context, MainScreen& mainScreen, Command command) {
  auto withMainScreen = [&](void (*pack)(PackContext&)) {
    mainScreen.drawMainScreen();
    mainScreen.showTotals();
    pack(context);
  };
  switch (command) {
    case Command::kHelp:
      showHelp(context.console());
    case Command::kPackFileBases:
      withMainScreen(packFileBases);
      break;
    case Command::kPackUserBase:
      withMainScreen(packUserBase);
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
      withMainScreen(packMessageBases);
      break;
    case Command::kIndexCommandA:
      indexCommandA(context);
      break;
    case Command::kIndexCommandX:
      indexCommandX(context);
      break;
  }
}

}  // namespace

void dispatchCommandLine(PackContext& context, MainScreen& mainScreen,
                         const std::vector<std::string>& arguments) {
  Command command = readCommandLine(arguments, context.settings);
  context.screen().setCursorShape(CursorShape::kHidden);
  // A Ctrl-C, a hang-up or a shutdown waits until the command is done, and
  // until the report of a stop is written.
  terminal_restore::DeferredTermination whileThePackRuns;
  reportingStops(context, [&] {
    runArchived(context, command, arguments, [&] { run(context, mainScreen, command); });
  });
}

}  // namespace voziza
