// A board in a fresh temporary directory, and the whole program run on it
// in-process with its seams under the test's control: the environment
// (drive C: is the board's root, QUARN names C:\QUARN, today is fixed), a
// virtual screen, scripted keys and a console that keeps what is written.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/board_records.h"
#include "board/board_writer.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"
#include "platform/screen.h"
#include "testing/map_environment.h"
#include "testing/scripted_keyboard.h"

namespace voziza::testing {

using board::Bytes;

// What a run left behind.
struct RunResult {
  int exitCode = 0;
  std::string output;       // standard output, "\n" between lines
  std::string diagnostics;  // standard error
  Screen screen;            // the virtual screen at the end
  bool stopped = false;     // a FaultFileSystem stopped the program
};

// The files of a directory, by name, with their bytes.
using DirectorySnapshot = std::map<std::string, Bytes>;

class TestBoard {
 public:
  // An empty root directory; nothing written yet.
  TestBoard();
  ~TestBoard();
  TestBoard(const TestBoard&) = delete;
  TestBoard& operator=(const TestBoard&) = delete;

  // The smallest board that starts: QUARN.CNF, ZEPHRANE.KRC, ZEPHRANE.CFG,
  // no users, one file base and one message base, each empty.
  TestBoard& writeMinimalBoard();

  board::BoardWriter& writer() { return writer_; }
  const std::string& root() const { return root_; }
  std::string dataPath(const std::string& name) const { return writer_.dataPath(name); }
  void writeData(const std::string& name, const Bytes& bytes) {
    writer_.writeDataFile(name, bytes);
  }
  Bytes readData(const std::string& name) const;
  bool dataExists(const std::string& name) const;
  void removeData(const std::string& name) const;
  // Every file of the data directory with its bytes.
  DirectorySnapshot snapshot() const;

  MapEnvironment& environment() { return environment_; }
  ScriptedKeyboard& keyboard() { return keyboard_; }
  // Today for the next runs, MM-DD-YY.
  void setToday(const std::string& date) { environment_.set("VOZIZA_TODAY", date); }
  // The host directory that relative DOS paths start from (the root by default).
  void setWorkingDirectory(const std::string& hostDirectory) { workingDirectory_ = hostDirectory; }
  void setMonochrome(bool monochrome) { monochrome_ = monochrome; }
  // Whether the screen counts as seen (standard output is a terminal).
  void setScreenShown(bool shown) { screenShown_ = shown; }
  // What the terminal backend found wrong with TERM (the screen is then not shown).
  void setTerminalTypeTrouble(std::optional<TerminalTypeTrouble> trouble) {
    terminalTypeTrouble_ = std::move(trouble);
  }

  // Runs the program with these arguments (no program name).
  RunResult run(const std::vector<std::string>& arguments);
  // The same, with a file system of the test's own (a fault-injecting one).
  RunResult run(const std::vector<std::string>& arguments, FileSystem& files);
  // Any program of this project (runProgram, the repair program) on the
  // board's seams, with that file system, under the program's own name.
  RunResult runWith(const std::function<int(Platform&)>& program, FileSystem& files,
                    std::string_view programName = "voziza");
  // A real file system over this board's environment.
  std::unique_ptr<PosixFileSystem> makeFileSystem() const;

 private:
  std::string root_;
  board::BoardWriter writer_;
  MapEnvironment environment_;
  ScriptedKeyboard keyboard_;
  std::string workingDirectory_;
  bool monochrome_ = false;
  bool screenShown_ = true;
  std::optional<TerminalTypeTrouble> terminalTypeTrouble_;
};

// The path of a program of this build ("src/voziza", "tools/voziza-sample"),
// found from VOZIZA_BINARY_DIR or from where the test program lies.
std::string builtProgram(const std::string& relativePath);

// A message that names the first difference of two byte strings, for EXPECTs.
std::string firstDifference(const Bytes& expected, const Bytes& actual);

}  // namespace voziza::testing
