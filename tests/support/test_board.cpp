/*
 * Builds a throwaway board directory and runs the program on it inside the test process. The
 * constructor makes the directory and points the environment at it, writeMinimalBoard fills it,
 * and the run overloads lead to runWith, which assembles a Platform from the board's settings and
 * gathers the results. Environment, keyboard and working directory belong to the board and carry
 * over from run to run, while console, clock and screen are made anew for each. The free functions
 * at the end locate built programs and compare bytes.
 */
#include "test_board.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "app/main_sequence.h"
#include "fault_file_system.h"
#include "platform/clock.h"
#include "testing/capturing_console.h"

namespace voziza::testing {
namespace {

// mkdtemp fills in the X's of `pattern` and creates the directory; canonical then resolves
// symbolic links, so the root is an absolute path without any.
std::string makeTemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "voziza-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory");
  return std::filesystem::canonical(pattern).string();
}

}  // namespace

// `writer_` is built from `root_`, so `root_` has to stay declared before it in the class.
TestBoard::TestBoard() : root_(makeTemporaryDirectory()), writer_(root_) {
  environment_.set("VOZIZA_DRIVE_C", root_);
  environment_.set("QUARN", board::kTerminalDirectory);
  environment_.set("VOZIZA_TODAY", "07-14-93");
  workingDirectory_ = root_;
}

TestBoard::~TestBoard() {
  std::error_code ignored;
  // The error_code overload keeps a failed deletion from throwing out of the destructor.
  std::filesystem::remove_all(root_, ignored);
}

TestBoard& TestBoard::writeMinimalBoard() {
  writer_.writeTerminal();
  writer_.writeScript();
  writer_.writeConfiguration();
  writeData("ZPUSER.DAT", board::userFile({}));
  writeData("ZPFBASE.DAT",
            board::recordFile(board::kListRecordSize, {board::fileBaseRecord("", "Area 1")}));
  writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize,
                                             {board::messageBaseRecord("", "", "Base 1")}));
  writeData("ZPFILES.1", board::fileEntries({}));
  // Headers and texts come from one call and are written as a pair; take both from the same result
  // when changing either.
  board::MessageBaseFiles messages = board::messageBase({});
  writeData("ZPHEADER.1", messages.headers);
  writeData("ZPMSG.1", messages.texts);
  writeData("ZPINDEX.1", board::mailIndex({}));
  return *this;
}

Bytes TestBoard::readData(const std::string& name) const {
  return board::readHostFile(dataPath(name));
}

bool TestBoard::dataExists(const std::string& name) const {
  return std::filesystem::exists(dataPath(name));
}

void TestBoard::removeData(const std::string& name) const {
  std::filesystem::remove(dataPath(name));
}

DirectorySnapshot TestBoard::snapshot() const {
  DirectorySnapshot files;
  // "x" is only a placeholder name used to get at the data directory; no such file is needed.
  std::filesystem::path directory = std::filesystem::path(dataPath("x")).parent_path();
  if (!std::filesystem::exists(directory)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.is_regular_file()) {
      files[entry.path().filename().string()] = board::readHostFile(entry.path().string());
    } else {
      // Anything but a regular file is listed with a trailing slash and no bytes, so a directory
      // cannot pass for an empty file of the same name. What lies inside it is not read.
      files[entry.path().filename().string() + "/"] = {};
    }
  }
  return files;
}

std::unique_ptr<PosixFileSystem> TestBoard::makeFileSystem() const {
  return std::make_unique<PosixFileSystem>(environment_, workingDirectory_);
}

RunResult TestBoard::run(const std::vector<std::string>& arguments) {
  // Made afresh for each run, so a changed working directory takes effect at the next one.
  std::unique_ptr<PosixFileSystem> files = makeFileSystem();
  return run(arguments, *files);
}

RunResult TestBoard::run(const std::vector<std::string>& arguments, FileSystem& files) {
  return runWith([&](Platform& platform) { return runProgram(platform, arguments); }, files);
}

RunResult TestBoard::runWith(const std::function<int(Platform&)>& program, FileSystem& files,
                             std::string_view programName) {
  RunResult result;
  result.screen.setMonochrome(monochrome_);
  result.screen.setShown(screenShown_);
  result.screen.setTerminalTypeTrouble(terminalTypeTrouble_);
  CapturingConsole console;
  SystemClock clock(environment_);
  Platform platform{files, result.screen, keyboard_, console, clock, environment_, programName};
  try {
    result.exitCode = program(platform);
  } catch (const SimulatedStop&) {
    result.stopped = true;
    result.exitCode = -1;
  }
  result.output = console.output();
  result.diagnostics = console.diagnostics();
  return result;
}

std::string builtProgram(const std::string& relativePath) {
  if (const char* directory = std::getenv("VOZIZA_BINARY_DIR")) {
    return std::string(directory) + "/" + relativePath;
  }
  // On Linux this link names the running test program. From /build/tests/unit, two steps up give
  // /build, and "src/voziza" becomes /build/src/voziza.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / relativePath).string();
}

// Content is compared before length: {1, 2, 3} against {1, 5} reports byte 1, expected 2, got 5,
// and not the lengths. {1, 2} against {1, 2, 3} agrees over the common part, so it reports lengths
// 2 and 3.
std::string firstDifference(const Bytes& expected, const Bytes& actual) {
  std::ostringstream out;
  std::size_t common = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (expected[i] != actual[i]) {
      out << "first difference at byte " << i << ": expected " << int(expected[i]) << ", got "
          << int(actual[i]);
      return out.str();
    }
  }
  if (expected.size() != actual.size()) {
    out << "lengths differ: expected " << expected.size() << ", got " << actual.size();
    return out.str();
  }
  return "equal";
}

}  // namespace voziza::testing
