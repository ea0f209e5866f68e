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

// The packs with the options the dialogs left, each on the base it is
// given (0 = all), each with its archive folder when there is an archive.
void packUsers(PackContext& context, const Settings& settings) {
  runArchived(context, Command::kPackUserBase, menuCommandLine(Command::kPackUserBase, settings, 0),
              [&] { packUserBase(context, settings.dayLimit, settings.selectedMessageBase); });
}

void packFiles(PackContext& context, const Settings& settings, unsigned base) {
  runArchived(context, Command::kPackFileBases,
              menuCommandLine(Command::kPackFileBases, settings, base),
              [&] { packFileBases(context, base, filePackOptionsOf(settings)); });
}

void packMessages(PackContext& context, const Settings& settings, unsigned base) {
  runArchived(context, Command::kPackMessageBases,
              menuCommandLine(Command::kPackMessageBases, settings, base),
              [&] { packMessageBases(context, base, messagePackOptions(settings)); });
}

// Between two packs, as after every key: file base 1 and message base 1 at
// hand, in the totals panel and in the base number dialogs.
void refreshFirstBases(PackContext& context, Settings& settings) {
  showFirstBases(context.totals.figures(), readFirstBaseCounts(context.platform, context.board));
  settings.selectedFileBase = 1;
  settings.selectedMessageBase = 1;
}

void packAllBases(PackContext& context, Settings& settings, MainScreen& mainScreen) {
  userOptionsDialog(context, settings);
  fileOptionsDialog(context, settings);
  messageOptionsDialog(context, settings);
  runPacks(context, [&] {
    packUsers(context, settings);
    packFiles(context, settings, 0);
    refreshFirstBases(context, settings);
    mainScreen.showTotals();
    packMessages(context, settings, 0);
  });
}

// The entry of one menu key; keys without an entry do nothing.
void runEntry(PackContext& context, Settings& settings, MainScreen& mainScreen, int pressed) {
  switch (pressed) {
    case key::kF1:
      userOptionsDialog(context, settings);
      runPacks(context, [&] { packUsers(context, settings); });
      break;
    case key::kF2:
      askBaseNumber(context, settings, BaseKind::kFileBases);
      fileOptionsDialog(context, settings);
      runPacks(context, [&] { packFiles(context, settings, settings.selectedFileBase); });
      break;
    case key::kF3:
      fileOptionsDialog(context, settings);
      runPacks(context, [&] { packFiles(context, settings, 0); });
      break;
    case key::kF4:
      askBaseNumber(context, settings, BaseKind::kMessageBases);
      messageOptionsDialog(context, settings);
      runPacks(context, [&] { packMessages(context, settings, settings.selectedMessageBase); });
      break;
    case key::kF5:
      messageOptionsDialog(context, settings);
      runPacks(context, [&] { packMessages(context, settings, 0); });
      break;
    case key::kF6:
      packAllBases(context, settings, mainScreen);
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

void menuLoop(PackContext& context, Settings& settings, MainScreen& mainScreen) {
  mainScreen.drawMainScreen();
  for (;;) {
    mainScreen.showTotals();
    context.screen().setCursor(kChoiceColumn, kChoiceRow);
    const int code = menuKey(context.platform.keyboard);
    const int pressed = code == key::kNone ? key::kF10 : code & 0xFF;
    runEntry(context, settings, mainScreen, pressed);
    refreshFirstBases(context, settings);
    context.screen().setCursorShape(CursorShape::kNormal);
    if (pressed == key::kF10) break;
  }
}

}  // namespace voziza
