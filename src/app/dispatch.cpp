#include "app/dispatch.h"

#include "app/command_line.h"
#include "app/help.h"
#include "pack/file_packer.h"
#include "pack/list_packers.h"
#include "pack/mail_index_commands.h"
#include "pack/message_packer.h"
#include "pack/user_packer.h"
#include "platform/terminal_restore.h"

namespace voziza {

void dispatchCommandLine(PackContext& context, MainScreen& mainScreen,
                         const std::vector<std::string>& arguments) {
  Command command = readCommandLine(arguments, context.settings);
  context.screen().setCursorShape(CursorShape::kHidden);
  // A Ctrl-C, a hang-up or a shutdown waits until the command is done.
  terminal_restore::DeferredTermination whileThePackRuns;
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

}  // namespace voziza
