#include "frame/archived_pack.h"

#include <optional>

#include "pack/archive/archive_settings.h"
#include "pack/archive/pack_archive.h"
#include "platform/exit_codes.h"
#include "platform/termination.h"

namespace voziza {
namespace {

// Clears context.archive however the pack ends.
class ArchiveInContext {
 public:
  ArchiveInContext(PackContext& context, PackArchive& archive) : context_(context) {
    context_.archive = &archive;
  }
  ~ArchiveInContext() { context_.archive = nullptr; }
  ArchiveInContext(const ArchiveInContext&) = delete;
  ArchiveInContext& operator=(const ArchiveInContext&) = delete;

 private:
  PackContext& context_;
};

// An archive that is not there would fail the pack at its end, after the
// new files are written: it is refused before the pack changes anything.
void refuseMissingArchive(PackContext& context, const ArchiveSettings& settings) {
  Result<EntryKind> kind = context.files().lookUp(settings.directory);
  // A look-up that fails is a fatal error of its own number, as any failed
  // file operation of a pack.
  if (!kind.isOk()) throw RuntimeError{kind.status().dosError(), kind.status().detail()};
  if (kind.value() == EntryKind::kDirectory) return;
  const char* why = kind.value() == EntryKind::kNone ? "does not exist" : "is not a directory";
  context.console().diagnostic(std::string(context.platform.programName) + ": " + kArchiveVariable +
                               " names " + settings.directory + ", which " + why +
                               "; nothing was changed.");
  throw ExitProgram{1};
}

}  // namespace

bool keepsArchive(Command command) {
  switch (command) {
    case Command::kPackFileBases:
    case Command::kPackUserBase:
    case Command::kPackBulletinList:
    case Command::kPackDoorList:
    case Command::kPackFileBaseList:
    case Command::kPackMessageBaseList:
    case Command::kPackMessageBases:
      return true;
    default:
      return false;
  }
}

void runArchived(PackContext& context, Command command, const std::vector<std::string>& commandLine,
                 const std::function<void()>& pack) {
  std::optional<ArchiveSettings> settings = readArchiveSettings(context.platform.environment);
  if (!settings || !keepsArchive(command)) {
    pack();
    return;
  }
  refuseMissingArchive(context, *settings);
  PackArchive archive(context.files(), *settings, context.platform.clock.now(),
                      std::string(commandLetter(command)), commandLine,
                      context.board.dataDirectory);
  {
    ArchiveInContext inContext(context, archive);
    pack();
  }
  archive.complete();
  // A folder that cannot be deleted is a fatal error as any failed file
  // operation is, so that a cron job notices; the pack and its folder are
  // done by then.
  archive.rotate();
}

std::vector<std::string> menuCommandLine(Command command, const Settings& settings, unsigned base) {
  std::vector<std::string> line = {std::string(commandLetter(command))};
  const bool oneBase = base != 0;
  switch (command) {
    case Command::kPackUserBase:
      line.push_back("D:" + std::to_string(settings.dayLimit));
      break;
    case Command::kPackMessageBases:
      if (settings.killPrivateRead) line.push_back("K");
      line.push_back("D:" + std::to_string(settings.dayLimit));
      if (oneBase) line.push_back("B:" + std::to_string(base));
      break;
    case Command::kPackFileBases:
      if (settings.sortKey == FilePackOptions::SortKey::kDate) line.push_back("D");
      if (settings.sortDirection == SortDirection::kReverse) line.push_back("R");
      if (settings.killMissingFiles) line.push_back("K");
      if (oneBase) line.push_back("B:" + std::to_string(base));
      break;
    default:
      break;
  }
  return line;
}

void refuseUnusableArchive(Platform& platform) {
  if (std::optional<std::string> problem = archiveSettingProblem(platform.environment)) {
    platform.console.diagnostic(std::string(platform.programName) + ": " + *problem +
                                "; nothing was changed.");
    throw ExitProgram{exit_code::kUsage};
  }
}

}  // namespace voziza
