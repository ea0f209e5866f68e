/*
 * Builds the command-line parser, reads the arguments through it and hands the result over in the
 * caller's RepairOptions. The two help texts are put together first, with the board's file names
 * taken from their constants, and shown as the head and foot of the help. The two flags are
 * written straight into the options, while the two values pass through local strings and are
 * copied only after a parse that lets the run go on.
 */
#include "repair/repair_options.h"

#include "companion/command_options.h"
#include "store/board_files.h"

namespace voziza::repair {
namespace {

std::string description() {
  std::string text =
      "vurozuri, the repair program of the voziza packer.\n"
      "Run in the board's environment (QUARN, PATH or the current directory, as voziza), it\n"
      "finds the data directory and brings it back to a consistent state after a pack that\n"
      "was interrupted: back to the original files where the new ones may not be complete,\n"
      "forward to the packed files where they are; then it deletes the repair journal\n";
  text += kJournalName;
  text += ". It also finishes or undoes an interrupted list pack (";
  text += kOldListName;
  text += "), and puts\nback the mail indexes of an interrupted H, A or X (";
  text += kMailIndexUndoName;
  return text +
         ").\nWith VOZIZA_ARCHIVE set, it finishes or drops the archive's half-written\n"
         "folders (one that holds a part of a pack's files is left as it is), undoes a pack\n"
         "from its folder (--undo) and lists the folders (--list-archive).";
}

// The codes stand here as plain digits, so changing an exit code constant means changing this text
// too.
std::string exitCodes() {
  std::string text =
      "Exit codes: 0 consistent (repaired, or nothing to repair); 1 refused: what is on disk\n"
      "fits no state a pack leaves, nothing changed; 2 ";
  text += kTerminalConfigurationName;
  text += " not found; 3 ";
  text += kBoardScriptName;
  return text +
         "\nnot found; 4 a file operation failed (run vurozuri again once the cause is fixed);\n"
         "64 a wrong command line; 74 what vurozuri wrote to standard output was lost.";
}

}  // namespace

std::optional<int> readRepairOptions(const std::vector<std::string>& arguments,
                                     RepairOptions& options, Console& console) {
  CLI::App app{description(), "vurozuri"};
  app.footer(exitCodes());
  app.add_flag("-n,--dry-run", options.dryRun, "Say what would be done, and change nothing");
  // The parser keeps a reference to this string and fills it during the parse, so it must outlive
  // that call.
  std::string listName;
  app.add_option("--list", listName,
                 std::string("The list ") + kOldListName + " holds (" + kBulletinListName + ", " +
                     kDoorListName + ", " + kFileBaseListName + " or " + kMessageBaseListName +
                     "), when the files cannot tell");
  std::string undoFolder;
  // The folder may be left out: --undo alone is accepted and leaves undoFolder empty.
  CLI::Option* undo =
      app.add_option("--undo", undoFolder,
                     "Undo a pack: put back the files it kept in the archive folder FOLDER "
                     "(default: the newest folder of this board not yet undone)")
          ->expected(0, 1)
          ->type_name("[FOLDER]");
  CLI::Option* list = app.add_flag("--list-archive", options.listArchive,
                                   "List the archive's folders of this board, with their "
                                   "command lines and sizes");
  // Giving both is a usage error, in whichever order they come.
  undo->excludes(list);
  if (std::optional<int> exit = companion::readCommandLine(app, arguments, console, "vurozuri"))
    return exit;
  // An empty name counts as no --list at all.
  if (!listName.empty()) options.listName = listName;
  // The count, not the string, tells a bare --undo from none, since undoFolder is empty in both
  // cases.
  if (undo->count() > 0) options.undoFolder = undoFolder;
  return std::nullopt;
}

}  // namespace voziza::repair
