#include "app/menu.h"

#include "app/dialogs.h"
#include "frame/archived_pack.h"
#include "frame/startup.h"
#include "frame/stop_report.h"
#include "pack/file/file_packer.h"
#include "pack/message/message_packer.h"
#include "pack/user/user_packer.h"
#include "platform/menu_key.h"
#include "platform/terminal_restore.h"
#include "platform/termination.h"

namespace voziza {
namespace {

constexpr int kChoiceColumn = 19;
constexpr int kChoiceRow = 15;

// Runs the packs of a key once its dialogs are done. A run whose terminal
// hung up while a dialog waited ends here, before packs that nobody chose
// the options of; and while the packs run, a Ctrl-C, a hang-up or a
// shutdown waits until they are done.
template <typename Packs>
void runPacks(PackContext& context, Packs packs) {
  if (!context.platform.keyboard.canAnswer()) throw ExitProgram{1};
  context.screen().setCursorShape(CursorShape::kHidden);
  terminal_restore::DeferredTermination whileThePacksRun;
  reportingStops(context, packs);
}

// A pack of the menu, with its archive folder when there is an archive.
void archived(PackContext& context, Command command, void (*pack)(PackContext&)) {
  runArchived(context, command, menuCommandLine(command, context.settings), [&] { pack(context); });
}

void packAllBases(PackContext& context, MainScreen& mainScreen) {
  Settings& settings = context.settings;
  userOptionsDialog(context);
  fileOptionsDialog(context);
  messageOptionsDialog(context);
  runPacks(context, [&] {
    archived(context, Command::kPackUserBase, packUserBase);
    settings.selectedFileBase = 0;
    archived(context, Command::kPackFileBases, packFileBases);
    refreshFirstBaseCounts(context.platform, settings);
    mainScreen.showTotals();
    settings.selectedMessageBase = 0;
    archived(context, Command::kPackMessageBases, packMessageBases);
  });
}

// The entry of one menu key; keys without an entry do nothing.
void runEntry(PackContext& context, MainScreen& mainScreen, int pressed) {
  Settings& settings = context.settings;
  switch (pressed) {
    case key::kF1:
      userOptionsDialog(context);
      runPacks(context, [&] { archived(context, Command::kPackUserBase, packUserBase); });
      break;
    case key::kF2:
      askBaseNumber(context, BaseKind::kFileBases);
      fileOptionsDialog(context);
      runPacks(context, [&] { archived(context, Command::kPackFileBases, packFileBases); });
      break;
    case key::kF3:
      fileOptionsDialog(context);
      runPacks(context, [&] {
        settings.selectedFileBase = 0;
        archived(context, Command::kPackFileBases, packFileBases);
      });
      break;
    case key::kF4:
      askBaseNumber(context, BaseKind::kMessageBases);
      messageOptionsDialog(context);
      runPacks(context, [&] { archived(context, Command::kPackMessageBases, packMessageBases); });
      break;
    case key::kF5:
      messageOptionsDialog(context);
      runPacks(context, [&] {
        settings.selectedMessageBase = 0;
        archived(context, Command::kPackMessageBases, packMessageBases);
      });
      break;
    case key::kF6:
      packAllBases(context, mainScreen);
      break;
    default:
      break;
  }
}

// What is wrong with TERM, for the line that refuses the menu.
std::string termProblem(const TerminalTypeTrouble& trouble) {
  switch (trouble.kind) {
    case TerminalTypeTrouble::Kind::kUnset:
      return "TERM is not set, so the kind of terminal is unknown";
    case TerminalTypeTrouble::Kind::kUnknown:
      return "TERM=" + trouble.term + " names no terminal description on this system";
    case TerminalTypeTrouble::Kind::kCannotPlaceCursor:
      break;
  }
  return "the description of TERM=" + trouble.term + " cannot place the cursor";
}

}  // namespace

void refuseMenuWithoutTerminal(Platform& platform) {
  if (platform.keyboard.canAnswer() && platform.screen.shown()) return;
  // Both are terminals, but TERM does not say how to draw on this one.
  const std::optional<TerminalTypeTrouble>& trouble = platform.screen.terminalTypeTrouble();
  if (platform.keyboard.canAnswer() && trouble) {
    platform.console.writeLine(
        std::string(platform.programName) +
        ": the menu cannot be drawn on this terminal: " + termProblem(*trouble) +
        "; set TERM to the kind of terminal this is (for example "
        "xterm-256color, screen or linux) and start " +
        std::string(platform.programName) + " again");
    throw ExitProgram{1};
  }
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
