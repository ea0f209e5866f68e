// Start-up on files and variables from the fuzzer's bytes: QUARN.CNF,
// ZEPHRANE.KRC, ZEPHRANE.CFG, the variables QUARN and PATH, and the entries
// the chain passes through (kStartupEntries). The rest of the smallest board
// that starts lies at the standard places.
//
// Option byte 0: bit 0 a monochrome display.
//
// Start-up only reads: whatever the files hold, it changes none and leaves
// none open. It either fills the settings with directories that end in "\"
// and colours that are colours, or ends with one of its own messages (exit
// codes 2 and 3, the refusal while a journal exists) or with a fatal error
// whose detail says what failed.
#include <cstdint>
#include <string>

#include "board/board_writer.h"
#include "board/memory_board.h"
#include "frame/fatal_exit.h"
#include "frame/journal_refusal.h"
#include "frame/startup.h"
#include "fuzz_input.h"
#include "memory_run.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "testing/capturing_console.h"
#include "testing/map_environment.h"
#include "testing/scripted_keyboard.h"

namespace voziza::fuzz {
namespace {

// What each chunk name stands for.
enum StartupEntry {
  kQuarnCnf,          // C:\QUARN\QUARN.CNF
  kCompiledScript,    // C:\QUARN\SCRIPTS\ZEPHRANE.KRC
  kConfiguration,     // C:\ZEPH\DATA\ZEPHRANE.CFG
  kQuarnVariable,     // the value of QUARN; absent: not set
  kPathVariable,      // the value of PATH
  kQuarnExeIn,        // QUARN.EXE in the DOS directory the bytes name
  kQuarnCnfIn,        // a QUARN.CNF ("scriptdir" line) in the DOS directory the bytes name
  kCompiledScriptIn,  // a ZEPHRANE.KRC (naming C:\ZEPH\DATA) in the DOS directory the bytes name
  kUserFile,          // the data files whose counts start-up reads
  kFileBaseList,
  kMessageBaseList,
  kFirstFileBase,
  kFirstHeaders,
  kJournal,
  kTerminalDirectory,  // C:\QUARN itself
  kDataDirectory,      // C:\ZEPH\DATA itself
  kEntryCount
};

const std::string kDataFileNames[] = {
    kUserFileName,      kFileBaseListName,           kMessageBaseListName,
    fileEntriesName(1), MessageBaseNames(1).headers, kJournalName};

std::string text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

void placeChunk(MemoryFileSystem& files, MapEnvironment& environment, const Chunk& chunk) {
  auto at = [&](const std::string& dosPath) { return files.hostPath(dosPath); };
  switch (chunk.name % kEntryCount) {
    case kQuarnCnf:
      placeEntry(files, at(std::string("C:\\QUARN\\") + kTerminalConfigurationName), chunk);
      break;
    case kCompiledScript:
      placeEntry(files, at(std::string("C:\\QUARN\\SCRIPTS\\") + kBoardScriptName), chunk);
      break;
    case kConfiguration:
      placeEntry(files, board::memoryDataPath(files, kBoardConfigurationName), chunk);
      break;
    case kQuarnVariable:
      if (chunk.form == EntryForm::kAbsent) {
        environment.unset("QUARN");
      } else {
        environment.set("QUARN", text(chunk.bytes));
      }
      break;
    case kPathVariable:
      environment.set("PATH", text(chunk.bytes));
      break;
    case kQuarnExeIn:
      files.writeFile(at(text(chunk.bytes) + "\\" + kTerminalProgramName), Bytes{'M', 'Z'});
      break;
    case kQuarnCnfIn: {
      std::string configuration = board::quarnConfiguration();
      files.writeFile(at(text(chunk.bytes) + "\\" + kTerminalConfigurationName),
                      Bytes(configuration.begin(), configuration.end()));
      break;
    }
    case kCompiledScriptIn:
      files.writeFile(at(text(chunk.bytes) + "\\" + kBoardScriptName),
                      board::compiledScript(board::kDataDirectory));
      break;
    case kTerminalDirectory:
      placeEntry(files, at("C:\\QUARN"), chunk);
      break;
    case kDataDirectory:
      placeEntry(files, at("C:\\ZEPH\\DATA"), chunk);
      break;
    default:
      placeEntry(files,
                 board::memoryDataPath(files, kDataFileNames[chunk.name % kEntryCount - kUserFile]),
                 chunk);
  }
}

bool endsInBackslash(const std::string& directory) {
  return !directory.empty() && directory.back() == '\\';
}

void checkSettings(const Settings& settings, bool monochrome) {
  require(endsInBackslash(settings.terminalDirectory) && settings.terminalDirectory.size() <= 120,
          "terminal directory " + settings.terminalDirectory);
  require(endsInBackslash(settings.scriptDirectory) && settings.scriptDirectory.size() <= 120,
          "script directory " + settings.scriptDirectory);
  require(endsInBackslash(settings.dataDirectory) && settings.dataDirectory.size() <= 66,
          "data directory " + settings.dataDirectory);
  const ColourSet& c = settings.colours;
  if (monochrome) {
    require(c == ColourSet{7, 7, 7, 15, 7, 0}, "a monochrome display takes the default colours");
  }
  for (std::uint8_t colour : {c.frame, c.title, c.label, c.spare, c.value})
    require(colour <= 15, "a colour above 15: " + std::to_string(colour));
  require(c.background == 0, "a background other than 0");
}

void checkOwnEnding(int exitCode, const std::string& output, const std::string& diagnostics) {
  const std::string notFoundCnf =
      std::string("I'm sorry, but I can't find the ") + kTerminalConfigurationName +
      " file anywhere! Please make sure\n"
      "your Quarn directory is in your path or you have the Quarn environment\n"
      "variable set.\n";
  const std::string notFoundScript =
      std::string("I'm sorry, but I can't find the ") + kBoardConfigurationName +
      " file anywhere!  Please make sure\n"
      "you have installed Zephrane correctly and have already configured it.\n";
  const std::string refusal =
      "\nDamaged data files exist, VUROZURI.EXE must be run before VOZIZA.EXE\n"
      "can be run again.\n\n";
  switch (exitCode) {
    case 1:
      require(output == refusal, "exit code 1 from start-up without the refusal: " + output);
      return;
    case 2:
      require(output == notFoundCnf, "exit code 2 with " + output);
      break;
    case 3:
      require(output == notFoundScript, "exit code 3 with " + output);
      break;
    default:
      fail("start-up ended with exit code " + std::to_string(exitCode));
  }
  require(diagnostics.find("looked for") != std::string::npos,
          "a missing start-up file without where it was looked for");
}

}  // namespace
}  // namespace voziza::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace voziza;
  using namespace voziza::fuzz;
  MapEnvironment environment = boardEnvironment();
  MemoryFileSystem files(environment);
  board::writeMemoryBoard(files);
  InputReader input(data, size);
  const bool monochrome = input.option() & 1;
  while (std::optional<Chunk> chunk = input.chunk())
    placeChunk(files, environment, *chunk);

  const MemoryFileSystem::Snapshot before = files.snapshot();
  Screen screen;
  screen.setMonochrome(monochrome);
  ScriptedKeyboard keyboard;
  keyboard.setCanAnswer(false);
  CapturingConsole console;
  SystemClock clock(environment);
  Platform platform{files, screen, keyboard, console, clock, environment};
  Settings settings;
  try {
    startUp(platform, settings);
    refuseWhileJournalExists(platform, settings);
    checkSettings(settings, monochrome);
  } catch (const ExitProgram& exit) {
    checkOwnEnding(exit.exitCode, console.output(), console.diagnostics());
  } catch (const RuntimeError& error) {
    const int code = error.errorNumber;
    require(code == 2 || code == 3 || code == 5 || code == 100,
            "start-up failed with error " + std::to_string(code) + ": " + error.detail);
    require(!error.detail.empty(), "a fatal error without its detail");
  }
  require(files.openFiles() == 0, "start-up left a file open");
  require(files.snapshot() == before, "start-up changed a file");
  return 0;
}
