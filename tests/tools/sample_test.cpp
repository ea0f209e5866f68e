// voziza-sample as a sysop runs it: its options, a DIR that holds files
// already, and every failure one line naming the path and the reason, with
// exit code 1 and no exception escaping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/board_writer.h"
#include "child_process.h"
#include "platform/build_version.h"
#include "test_board.h"

namespace voziza {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;

class SampleTest : public ::testing::Test {
 protected:
  // voziza-sample with these arguments, run in a fresh directory.
  ChildResult sample(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), testing::builtProgram("tools/voziza-sample"));
    return testing::runChild(arguments, {}, testing::OutputTarget::kFile, where_.root());
  }
  // The same under strace, which makes these system calls fail.
  ChildResult sampleFailing(const std::vector<std::string>& strace,
                            const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null"};
    command.insert(command.end(), strace.begin(), strace.end());
    command.push_back(testing::builtProgram("tools/voziza-sample"));
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The leak checker of a sanitized build cannot work under a tracer.
    return testing::runChild(command, {{"ASAN_OPTIONS", "detect_leaks=0"}},
                             testing::OutputTarget::kFile, where_.root());
  }
  std::string path(const std::string& name) const { return where_.root() + "/" + name; }

  testing::TestBoard where_;  // only its directory
};

std::vector<std::string> namesBelow(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(directory))
    names.push_back(fs::relative(entry.path(), directory).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SampleTest, HelpVersionAndAWrongCommandLine) {
  ChildResult version = sample({"-V"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("voziza-sample 1.0\nbuild ") + kBuildVersion + "\n");
  ChildResult help = sample({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--force"), std::string::npos) << help.output;

  const std::pair<std::vector<std::string>, std::string> wrong[] = {
      {{}, "DIR is required"},
      {{"board", "--bogus"}, "The following argument was not expected: --bogus"},
      {{"board", "--users", "40000"}, "--users: Value 40000 not in range 0 to 32767"},
      {{"board", "--users", "many"}, "--users"},
  };
  for (const auto& [arguments, message] : wrong) {
    SCOPED_TRACE(message);
    ChildResult run = sample(arguments);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.errors.rfind("voziza-sample: " + message, 0), 0u) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.output, "");
  }
  EXPECT_FALSE(fs::exists(path("board")));
}

TEST_F(SampleTest, ADirectoryThatHoldsAnythingIsRefusedUnlessForced) {
  // A file, a hidden file, an empty directory: each is something.
  const std::vector<std::string> contents[] = {{"notes.txt"}, {".profile"}, {"mail/"}};
  for (const std::vector<std::string>& names : contents) {
    SCOPED_TRACE(names.front());
    const std::string directory = path("home-" + std::to_string(&names - contents));
    for (const std::string& name : names) {
      if (name.back() == '/') {
        fs::create_directories(directory + "/" + name);
      } else {
        board::writeHostFile(directory + "/" + name, {'k', 'e', 'e', 'p'});
      }
    }
    const std::vector<std::string> before = namesBelow(directory);
    ChildResult refused = sample({directory});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.errors, "voziza-sample: " + directory +
                                  " holds files already; give --force to write the sample board "
                                  "over them (files of the same names are replaced, the others "
                                  "stay)\n");
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(namesBelow(directory), before);
  }

  // --force writes the board over an older one and keeps the other files.
  const std::string directory = path("home-0");
  board::writeHostFile(directory + "/ZEPH/DATA/ZPUSER.DAT", {'o', 'l', 'd'});
  ChildResult forced = sample({"--force", "--users", "3", directory});
  EXPECT_EQ(forced.exitCode, 0) << forced.errors;
  EXPECT_EQ(forced.output.rfind("Wrote a sample board below " + directory + ".", 0), 0u);
  EXPECT_EQ(board::readHostFile(directory + "/notes.txt"), board::Bytes({'k', 'e', 'e', 'p'}));
  EXPECT_EQ(board::readHostFile(directory + "/ZEPH/DATA/ZPUSER.DAT").size(), 4u * 255u);

  // An empty directory is not refused.
  fs::create_directories(path("empty"));
  EXPECT_EQ(sample({path("empty")}).exitCode, 0);
}

TEST_F(SampleTest, EveryFailureIsOneLineNamingThePathAndTheReason) {
  board::writeHostFile(path("afile"), {'x'});
  struct Case {
    const char* name;
    std::vector<std::string> strace;  // system calls made to fail, if any
    std::string directory;
    std::string line;  // what failed
    std::string end;   // what it means for the board, where it was begun
  };
  const std::string board = path("board");
  const std::vector<Case> cases = {
      {"DIR is a file",
       {},
       path("afile"),
       "voziza-sample: " + path("afile") + " is not a directory",
       ""},
      {"DIR below a file",
       {},
       path("afile/board"),
       "voziza-sample: cannot create the directory " + path("afile/board") + ": Not a directory",
       ""},
      {"DIR may not be made",
       {"-e", "trace=mkdir", "-e", "inject=mkdir:error=EACCES"},
       board,
       "voziza-sample: cannot create the directory " + board + ": Permission denied",
       ""},
      {"an empty DIR that may not be written in",
       {"-e", "trace=mkdir", "-e", "inject=mkdir:error=EACCES"},
       path("empty"),
       "voziza-sample: cannot create the directory " + path("empty") + "/QUARN: Permission denied",
       "; nothing was written"},
      {"a data file may not be made",
       {"-P", board + "/ZEPH/DATA/ZPUSER.DAT", "-e", "trace=openat", "-e",
        "inject=openat:error=EACCES"},
       board,
       "voziza-sample: cannot write " + board + "/ZEPH/DATA/ZPUSER.DAT: Permission denied",
       "; the sample board below " + board + " is incomplete"},
      // The disk fills up, in a long file and in a short one, whose bytes
      // reach the disk only when it is closed.
      {"the disk is full",
       {"-P", board + "/ZEPH/DATA/ZPMSG.1", "-e", "trace=write,writev", "-e",
        "inject=write,writev:error=ENOSPC"},
       board,
       "voziza-sample: cannot write " + board + "/ZEPH/DATA/ZPMSG.1: No space left on device",
       "; the sample board below " + board + " is incomplete"},
      {"the disk is full at the close",
       {"-P", board + "/ZEPH/DATA/ZEPHRANE.CFG", "-e", "trace=write,writev", "-e",
        "inject=write,writev:error=ENOSPC"},
       board,
       "voziza-sample: cannot write " + board + "/ZEPH/DATA/ZEPHRANE.CFG: No space left on device",
       "; the sample board below " + board + " is incomplete"},
  };
  const bool haveStrace = fs::exists("/usr/bin/strace");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.strace.empty() && !haveStrace) continue;
    fs::remove_all(board);
    fs::create_directories(path("empty"));
    ChildResult run =
        c.strace.empty() ? sample({c.directory}) : sampleFailing(c.strace, {c.directory});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, c.line + c.end + "\n");
  }
  if (!haveStrace) GTEST_SKIP() << "strace is not installed: the injected failures were not run";
}

// The deletion marks of a list's records 1 to its count, "D" or ".", read
// at `markOffset` of each record; the file must hold exactly those records.
std::string marksOf(const std::string& file, std::size_t recordSize, std::size_t markOffset) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.size() < 2) return "(" + file + " is too short)";
  const auto count = static_cast<std::size_t>(bytes[0] | (bytes[1] << 8));
  EXPECT_EQ(bytes.size(), (count + 1) * recordSize) << file;
  std::string marks;
  for (std::size_t i = 1; i <= count && (i + 1) * recordSize <= bytes.size(); ++i)
    marks += bytes[i * recordSize + markOffset] == 'D' ? 'D' : '.';
  return marks;
}

TEST_F(SampleTest, ListsOfAChosenLengthWithEveryNthBaseAndEveryFourthItemDeleted) {
  struct Case {
    std::vector<std::string> options;
    std::string messageBases, bulletins, doors;
  };
  const Case cases[] = {
      {{}, "...", "...D..", "...D."},
      {{"--message-bases", "8", "--deleted-message-bases", "4", "--bulletins", "9", "--doors", "0"},
       "...D...D",
       "...D...D.",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    fs::remove_all(path("board"));
    std::vector<std::string> arguments{"board"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(sample(arguments).exitCode, 0);
    const std::string data = path("board/ZEPH/DATA/");
    // A message base's mark is its record's second byte; the first stays clear.
    EXPECT_EQ(marksOf(data + "ZPMBASE.DAT", 115, 1), c.messageBases);
    EXPECT_EQ(marksOf(data + "ZPMBASE.DAT", 115, 0), std::string(c.messageBases.size(), '.'));
    EXPECT_EQ(marksOf(data + "ZPBLTS.DAT", 115, 0), c.bulletins);
    EXPECT_EQ(marksOf(data + "ZPDOORS.DAT", 185, 0), c.doors);
  }
}

}  // namespace
}  // namespace voziza
