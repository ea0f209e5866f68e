// The manual pages as man shows them: free of formatter warnings, and naming
// every command and option that the programs themselves accept.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/command_line.h"
#include "pack/settings.h"
#include "platform/version.h"
#include "test_board.h"

namespace voziza {
namespace {

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a command with the shell; standard error is read apart from the output.
Ran run(const std::string& command) {
  Ran ran;
  std::filesystem::path errFile =
      std::filesystem::temp_directory_path() / ("manual-pages-" + std::to_string(::getpid()));
  FILE* pipe = ::popen((command + " 2> '" + errFile.string() + "'").c_str(), "r");
  if (pipe == nullptr) return ran;
  std::array<char, 4096> buffer;
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    ran.out.append(buffer.data(), got);
  int status = ::pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  ran.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  std::filesystem::remove(errFile);
  return ran;
}

std::string page(const std::string& name) {
  return testing::builtProgram("man/" + name + ".1");
}

const std::vector<std::string> kPages = {"voziza", "vurozuri", "voziza-check", "voziza-sample"};

// The page as man shows it, wide and unhyphenated, so that no word is split.
std::string shown(const std::string& name) {
  Ran ran =
      run("LC_ALL=C MANWIDTH=200 man --no-hyphenation --no-justification -l '" + page(name) + "'");
  EXPECT_EQ(ran.status, 0) << ran.err;
  return ran.out;
}

// The lines of one section (its heading stands alone at the left margin).
std::string section(const std::string& text, const std::string& heading) {
  std::size_t start = text.find("\n" + heading + "\n");
  if (start == std::string::npos) return "";
  start += heading.size() + 2;
  static const std::regex nextHeading("\n[A-Z]");
  std::smatch next;
  std::string rest = text.substr(start);
  if (std::regex_search(rest, next, nextHeading))
    rest.resize(static_cast<std::size_t>(next.position()));
  return rest;
}

std::string escapedForRegex(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([.?*+^$()\[\]{}|\\])"), R"(\$&)");
}

bool hasWord(const std::string& text, const std::string& word) {
  static const std::string edge = R"([\s,|\[\]()])";
  return std::regex_search(
      text, std::regex("(^|" + edge + ")" + escapedForRegex(word) + "($|" + edge + ")"));
}

// An entry of a tagged list under the text: the tag starts a line.
bool isTag(const std::string& text, const std::string& tag) {
  return std::regex_search(text, std::regex("\n +" + escapedForRegex(tag) + "(  |\n)"));
}

TEST(ManualPagesTest, EveryPageFormatsWithoutAWarning) {
  for (const std::string& name : kPages) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(page(name)));
    Ran groff = run("groff -ww -z -man '" + page(name) + "'");
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
    Ran mandoc = run("mandoc -T lint -W warning '" + page(name) + "'");
    EXPECT_EQ(mandoc.status, 0);
    EXPECT_EQ(mandoc.out + mandoc.err, "");
    Ran man = run("MANWIDTH=80 man --warnings -l '" + page(name) + "'");
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    EXPECT_NE(man.out.find("NAME"), std::string::npos);
  }
}

// The options a CLI11 program's --help lists ("-n,--dry-run", "--plan TEXT").
std::set<std::string> helpOptions(const std::string& help) {
  std::set<std::string> options;
  static const std::regex option(R"((^|[\s,])(--?[A-Za-z][A-Za-z0-9-]*))");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  return options;
}

TEST(ManualPagesTest, EveryOptionOfTheCompanionsIsInTheirPage) {
  const std::vector<std::pair<std::string, std::string>> programs = {
      {"vurozuri", "src/vurozuri"},
      {"voziza-check", "src/voziza-check"},
      {"voziza-sample", "tools/voziza-sample"},
  };
  for (const auto& [name, path] : programs) {
    SCOPED_TRACE(name);
    Ran help = run("'" + testing::builtProgram(path) + "' --help");
    ASSERT_EQ(help.status, 0) << help.err;
    std::set<std::string> options = helpOptions(help.out);
    EXPECT_TRUE(options.count("--help")) << help.out;
    const std::string described = section(shown(name), "OPTIONS");
    for (const std::string& option : options)
      EXPECT_TRUE(hasWord(described, option)) << option << " is not in OPTIONS of " << name;
  }
}

// The options the command line sets, as one text to compare.
std::string optionsOf(const std::vector<std::string>& arguments) {
  Settings settings;
  readCommandLine(arguments, settings);
  std::ostringstream out;
  out << settings.selectedFileBase << ' ' << int(settings.sortByDate) << ' '
      << int(settings.sortDirection) << ' ' << int(settings.killMissingFiles) << ' '
      << settings.selectedMessageBase << ' ' << int(settings.killPrivateRead) << ' '
      << settings.dayLimit << ' ' << settings.messageNumberLimit;
  return out.str();
}

// The command entries of voziza's COMMANDS section, by letter: an entry starts
// with its letter alone at the tag's place.
std::map<std::string, std::string> commandEntries(const std::string& commands) {
  std::map<std::string, std::string> entries;
  static const std::regex tag(R"(\n {7}(\S) {6})");
  std::vector<std::pair<std::string, std::size_t>> starts;
  for (auto it = std::sregex_iterator(commands.begin(), commands.end(), tag);
       it != std::sregex_iterator(); ++it)
    starts.emplace_back((*it)[1], it->position());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    std::size_t end = i + 1 < starts.size() ? starts[i + 1].second : commands.size();
    entries[starts[i].first] = commands.substr(starts[i].second, end - starts[i].second);
  }
  return entries;
}

// The command letters and the options of each are found by asking voziza's
// own command line what every letter, and every letter with ":7", changes.
TEST(ManualPagesTest, EveryCommandLetterOfVozizaAndItsOptionsAreInItsPage) {
  std::map<std::string, std::string> entries = commandEntries(section(shown("voziza"), "COMMANDS"));
  ASSERT_TRUE(entries.count("?")) << "the help request has no entry";
  Settings unused;
  for (char c = '!'; c <= '~'; ++c) {
    if (c >= 'a' && c <= 'z') continue;  // the same commands as their capitals
    const std::string letter(1, c);
    if (readCommandLine({letter}, unused) == Command::kHelp) continue;
    SCOPED_TRACE("command " + letter);
    ASSERT_TRUE(entries.count(letter)) << "no entry for command " << letter;
    const std::string plain = optionsOf({letter});
    for (char o = 'A'; o <= 'Z'; ++o) {
      const std::string bare(1, o);
      std::string option;
      if (optionsOf({letter, bare, bare}) != plain) {
        option = bare;
      } else if (optionsOf({letter, bare + ":7", bare + ":7"}) != plain) {
        option = bare + ":n";
      }
      if (option.empty()) continue;
      EXPECT_TRUE(isTag(entries[letter], option))
          << "option " << option << " of " << letter << " has no entry under it";
    }
  }
}

// voziza reads these in its first argument before any command letter; the
// companions take them from their option parser.
TEST(ManualPagesTest, EveryPageNamesHelpAndVersion) {
  for (const std::string& name : kPages) {
    SCOPED_TRACE(name);
    const std::string described = section(shown(name), "OPTIONS");
    for (const char* option : {"-h", "--help", "-V", "--version"})
      EXPECT_TRUE(hasWord(described, option)) << option;
    for (const std::string& line : versionLines(name))
      EXPECT_NE(described.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace voziza
