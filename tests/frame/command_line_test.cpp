/*
 * Checks how the words of a command line become a Command and the Settings it runs with. The
 * command comes from the letters of the first argument, and that command then decides which
 * arguments are searched for options. Two layers handle numbers: optionNumberProblem looks at the
 * arguments as typed and names the first number a command cannot take, while readCommandLine and
 * optionNumber convert without complaint, turning unreadable text into 0. The tests call the
 * layers separately, so values the check would refuse can still be given to the conversion.
 */
#include "frame/command_line.h"

#include <gtest/gtest.h>

namespace voziza {
namespace {

struct Parsed {
  Command command;
  Settings settings;
};

// The Settings are new for each call, so a value that differs from the initial one was set by this
// command line. No check by optionNumberProblem comes first.
Parsed parse(std::vector<std::string> arguments) {
  Parsed parsed{Command::kHelp, Settings{}};
  parsed.command = readCommandLine(arguments, parsed.settings);
  return parsed;
}

TEST(CommandLineTest, TheFirstLetterInTheTablesOrderDecides) {
  struct Case {
    const char* first;
    Command command;
  };
  // A letter counts wherever it stands in the argument, and its place in the table decides, not
  // its place in the word. MD:10 holds both M and D; D is tried earlier, so the door list is
  // packed. A day limit for M therefore needs an argument of its own.
  const Case cases[] = {
      {"?", Command::kHelp},
      {"/?", Command::kHelp},
      {"Z", Command::kHelp},
      {"HELP", Command::kPackMessageBaseList},  // L comes before H
      {"BD", Command::kPackBulletinList},
      {"FM", Command::kPackFileBases},
      {"MU", Command::kPackUserBase},
      {"MK", Command::kPackFileBaseList},  // K comes before M
      {"MD:10", Command::kPackDoorList},
      {"MB:2", Command::kPackBulletinList},
      {"-f", Command::kPackFileBases},
      {"u", Command::kPackUserBase},
      {"d", Command::kPackDoorList},
      {"k", Command::kPackFileBaseList},
      {"l", Command::kPackMessageBaseList},
      {"h", Command::kIndexCommandH},
      {"m", Command::kPackMessageBases},
      {"a", Command::kIndexCommandA},
      {"x", Command::kIndexCommandX},
      {"0123456789M", Command::kHelp},  // the eleventh character is never seen
      {"", Command::kHelp},
  };
  for (const Case& c : cases) {
    Parsed parsed = parse({c.first});
    EXPECT_EQ(parsed.command, c.command) << c.first;
  }
}

TEST(CommandLineTest, FileBaseOptionsOnlyEverSwitchOn) {
  Parsed all = parse({"F"});
  // F without B: sets the base to 0. That differs from 1, the value start-up leaves there.
  EXPECT_EQ(all.settings.selectedFileBase, 0);
  EXPECT_EQ(all.settings.sortKey, std::nullopt);
  EXPECT_EQ(all.settings.sortDirection, SortDirection::kNormal);
  EXPECT_FALSE(all.settings.killMissingFiles);

  Parsed options = parse({"F", "B:3", "D", "R", "K"});
  EXPECT_EQ(options.settings.selectedFileBase, 3);
  EXPECT_EQ(options.settings.sortKey, FilePackOptions::SortKey::kDate);
  EXPECT_EQ(options.settings.sortDirection, SortDirection::kReverse);
  EXPECT_TRUE(options.settings.killMissingFiles);

  // The first argument is read for options too; D:30 contains D.
  EXPECT_EQ(parse({"FD"}).settings.sortKey, FilePackOptions::SortKey::kDate);
  // The B: is found inside the first argument, behind the command letter.
  EXPECT_EQ(parse({"FB:2"}).settings.selectedFileBase, 2);
  EXPECT_EQ(parse({"F", "D:30"}).settings.sortKey, FilePackOptions::SortKey::kDate);
  // Only ten characters count: the K is the eleventh.
  EXPECT_FALSE(parse({"F", "xxxxxxxxxxK"}).settings.killMissingFiles);
}

TEST(CommandLineTest, UserBaseReadsTheDayLimitFromArgumentTwoOnly) {
  EXPECT_EQ(parse({"U"}).settings.dayLimit, 30);
  EXPECT_EQ(parse({"U", "D:60"}).settings.dayLimit, 60);
  // The third argument is not searched, so the limit stays at 30.
  EXPECT_EQ(parse({"U", "X", "D:60"}).settings.dayLimit, 30);
  EXPECT_EQ(parse({"UD:60"}).settings.dayLimit, 30);
  // The key is found in lower case too, and leading zeros do not change the value.
  EXPECT_EQ(parse({"U", "d:007"}).settings.dayLimit, 7);
}

TEST(CommandLineTest, MessageBaseOptions) {
  Parsed example = parse({"M", "K", "D:30"});
  EXPECT_EQ(example.command, Command::kPackMessageBases);
  EXPECT_EQ(example.settings.selectedMessageBase, 0);
  EXPECT_TRUE(example.settings.killPrivateRead);
  EXPECT_EQ(example.settings.dayLimit, 30);
  EXPECT_EQ(parse({"M", "B:2"}).settings.selectedMessageBase, 2);
  EXPECT_FALSE(parse({"M", "B:2"}).settings.killPrivateRead);
  // U gives 30 without any D:, so the 30 above could also be a default. A 5 can only come from the
  // argument.
  EXPECT_EQ(parse({"M", "D:5"}).settings.dayLimit, 5);
  // R means nothing to M.
  EXPECT_EQ(parse({"M", "R"}).settings.sortDirection, SortDirection::kNormal);
}

TEST(CommandLineTest, IndexCommandsReadTheBaseAndTheSignedLimit) {
  Parsed a = parse({"A"});
  EXPECT_EQ(a.settings.selectedMessageBase, 0);
  EXPECT_EQ(parse({"A", "B:4"}).settings.selectedMessageBase, 4);
  Parsed x = parse({"X", "B:2"});
  EXPECT_EQ(x.settings.selectedMessageBase, 2);
  EXPECT_EQ(x.settings.messageNumberLimit, 0);
  EXPECT_EQ(parse({"X", "B:2", "D:150"}).settings.messageNumberLimit, 150);
  EXPECT_EQ(parse({"X", "B:2", "D:40000"}).settings.messageNumberLimit, -25536);
  EXPECT_EQ(parse({"X", "B:2", "D:70000"}).settings.messageNumberLimit, 4464);
  EXPECT_EQ(parse({"X", "B:2", "D:-3"}).settings.messageNumberLimit, -3);
  // H reads nothing.
  EXPECT_EQ(parse({"H", "B:2"}).settings.selectedMessageBase, 1);
}

TEST(CommandLineTest, OptionNumberReadsAtMostFiveCharacters) {
  struct Case {
    const char* argument;
    std::int32_t number;
  };
  // At most five characters behind the first key are converted, and they must form a number as a
  // whole. B:123456 gives 12345, but B:12X gives 0 and not 12. B:7B:8 gives 0 because the text
  // behind the first B: is 7B:8. Leading blanks are skipped and a minus sign is accepted.
  const Case cases[] = {
      {"B:3", 3},    {"D:30", 30},        {"D:007", 7}, {"B:12X", 0},  {"B:", 0},
      {"B: 12", 12}, {"B:123456", 12345}, {"XB:7", 7},  {"B:7B:8", 0}, {"B:-5", -5},
  };
  for (const Case& c : cases) {
    // No case holds both keys, so the argument itself tells which one to ask for.
    std::string key = std::string(c.argument).find("D:") != std::string::npos ? "D:" : "B:";
    EXPECT_EQ(optionNumber(c.argument, key), c.number) << c.argument;
  }
}

// Each command line with the first number it cannot take, or none; the
// numbers it takes are checked in the settings they give.
TEST(CommandLineTest, NumbersBehindBAndDMustBeOneToFiveDigitsUpTo32767) {
  struct Case {
    std::vector<std::string> arguments;
    const char* problem;  // nullptr: taken
  };
  // The check is stricter than the conversion: signs, blanks and a sixth digit are refused, so
  // D:000030 fails although its value is 30. The problem quotes the argument from its key onward
  // as it was typed, which is why KB:x is reported as B:x.
  const Case cases[] = {
      {{"U", "D:60d"}, "D:60d is not a number of days from 0 to 32767"},
      {{"U", "D:abc"}, "D:abc is not a number of days from 0 to 32767"},
      {{"U", "D:"}, "D: is not a number of days from 0 to 32767"},
      {{"U", "d:-1"}, "d:-1 is not a number of days from 0 to 32767"},  // as it was written
      {{"U", "D: 60"}, "D: 60 is not a number of days from 0 to 32767"},
      {{"U", "D:+60"}, "D:+60 is not a number of days from 0 to 32767"},
      {{"U", "D:32768"}, "D:32768 is not a number of days from 0 to 32767"},
      {{"U", "D:000030"}, "D:000030 is not a number of days from 0 to 32767"},
      {{"M", "D:30d"}, "D:30d is not a number of days from 0 to 32767"},
      {{"M", "B:abc"}, "B:abc is not a number of a base from 0 to 32767"},
      {{"M", "B:1", "D:99999"}, "D:99999 is not a number of days from 0 to 32767"},
      {{"M", "B:1D:30"}, "B:1D:30 is not a number of a base from 0 to 32767"},
      {{"M", "KB:x", "D:x"}, "B:x is not a number of a base from 0 to 32767"},  // the first one
      {{"F", "B:2x"}, "B:2x is not a number of a base from 0 to 32767"},
      {{"FB:"}, "B: is not a number of a base from 0 to 32767"},
      {{"A", "B:one"}, "B:one is not a number of a base from 0 to 32767"},
      {{"X", "B:1x", "D:5"}, "B:1x is not a number of a base from 0 to 32767"},
      // Past the tenth character the number is still the sysop's.
      {{"M", "KKKKKKD:300x"}, "D:300x is not a number of days from 0 to 32767"},
      // What a command does not read is not looked at.
      {{"U", "X", "D:abc"}, nullptr},
      {{"UD:abc"}, nullptr},
      {{"U", "B:abc"}, nullptr},
      {{"F", "D:abc"}, nullptr},  // F reads no days: D only sorts by date
      {{"X", "B:1", "D:99999"}, nullptr},
      {{"H", "B:x"}, nullptr},
      {{"K", "B:x"}, nullptr},
      {{"?", "D:x"}, nullptr},
      {{"M", "xxxxxxxxxD:x"}, nullptr},  // the key is cut at the tenth character
  };
  for (const Case& c : cases) {
    std::optional<std::string> problem = optionNumberProblem(c.arguments);
    std::string line;
    for (const std::string& argument : c.arguments)
      line += argument + " ";
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, std::nullopt) << line;
    } else {
      EXPECT_EQ(problem, std::optional<std::string>(c.problem)) << line;
    }
  }

  EXPECT_EQ(parse({"U", "D:32767"}).settings.dayLimit, 32767);
  EXPECT_EQ(parse({"U", "D:0"}).settings.dayLimit, 0);
  EXPECT_EQ(parse({"M", "B:0"}).settings.selectedMessageBase, 0);
  EXPECT_EQ(parse({"M", "B:00012"}).settings.selectedMessageBase, 12);
  EXPECT_EQ(parse({"F", "KB:12345"}).settings.selectedFileBase, 12345);
  // The key must lie within the first ten characters, but its number may run past them. Here the
  // argument has eleven characters; cutting it at ten would give 30 instead of 300.
  EXPECT_EQ(parse({"M", "KKKKKKD:300"}).settings.dayLimit, 300);
  EXPECT_EQ(parse({"A", "B:7"}).settings.selectedMessageBase, 7);
}

TEST(CommandLineTest, ArgumentsAreUpperCasedAndCut) {
  std::vector<std::string> arguments{"abcdefghijklm", "b:2"};
  // Arguments are counted from 1, and a position past the end gives an empty string, so callers
  // need not check the count first.
  EXPECT_EQ(commandArgument(arguments, 1), "ABCDEFGHIJ");
  EXPECT_EQ(commandArgument(arguments, 2), "B:2");
  EXPECT_EQ(commandArgument(arguments, 3), "");
}

}  // namespace
}  // namespace voziza
