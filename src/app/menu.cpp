#include "app/menu.h"

#include "app/dialogs.h"
#include "app/startup.h"
#include "pack/file_packer.h"
#include "pack/message_packer.h"
#include "pack/user_packer.h"
#include "platform/menu_key.h"
#include "platform/termination.h"

namespace voziza {
namespace {

constexpr int kChoiceColumn = 19;
constexpr int kChoiceRow = 15;

void hideCursor(PackContext& context) {
  context.screen().setCursorShape(CursorShape::kHidden);
}

void packAllBases(PackContext& context, MainScreen& mainScreen) {
  Settings& settings = context.settings;
  userOptionsDialog(context);
  fileOptionsDialog(context);
  messageOptionsDialog(context);
  hideCursor(context);
  packUserBase(context);
  settings.selectedFileBase = 0;
  packFileBases(context);
  refreshFirstBaseCounts(context.platform, settings);
  mainScreen.showTotals();
  settings.selectedMessageBase = 0;
  packMessageBases(context);
}

// The entry of one menu key; keys without an entry do nothing.
void runEntry(PackContext& context, MainScreen& mainScreen, int pressed) {
  Settings& settings = context.settings;
  switch (pressed) {
    case key::kF1:
      userOptionsDialog(context);
      hideCursor(context);
      packUserBase(context);
      break;
    case key::kF2:
      askBaseNumber(context, BaseKind::kFileBases);
      fileOptionsDialog(context);
      hideCursor(context);
      packFileBases(context);
      break;
    case key::kF3:
      fileOptionsDialog(context);
      hideCursor(context);
      settings.selectedFileBase = 0;
      packFileBases(context);
      break;
    case key::kF4:
      askBaseNumber(context, BaseKind::kMessageBases);
      messageOptionsDialog(context);
      hideCursor(context);
      packMessageBases(context);
      break;
    case key::kF5:
      messageOptionsDialog(context);
      hideCursor(context);
      settings.selectedMessageBase = 0;
      packMessageBases(context);
      break;
    case key::kF6:
      packAllBases(context, mainScreen);
      break;
    default:
      break;
  }
}

}  // namespace

void refuseMenuWithoutTerminal(Platform& platform) {
  if (platform.keyboard.canAnswer() && platform.screen.shown()) return;
  platform.console.writeLine(
      "voziza: the menu needs a terminal on standard input and standard output; "
      "to run a pack from a script, give a command letter (voziza U, voziza M or voziza F; "
      "voziza ? lists the options)");
  throw ExitProgram{1};
}

void menuLoop(PackContext& context, MainScreen& mainScreen) {
  mainScreen.drawMainScreen();
  for (;;) {
    mainScreen.showTotals();
    context.screen().setCursor(kChoiceColumn, kChoiceRow);
    const int code = menuKey(context.platform.keyboard);
    const int pressed = code == key::kNone ? key::kF10 : code & 0xFF;
    runEntry(context, mainScreen, pressed);
    refreshFirstBaseCounts(context.platform, context.settings);
    context.screen().setCursorShape(CursorShape::kNormal);
    if (pressed == key::kF10) break;
  }
}

}  // namespace voziza
