/*
 * Checks how a command line becomes a Command and a filled Settings. Most tests go through
 * parse(), which hands readCommandLine a fresh Settings, so no case depends on an earlier one. The
 * last two tests also call optionNumber and commandArgument directly, to pin down number reading
 * and the upper-casing and cutting of arguments. Numbers outside a setting's range are expected to
 * wrap, not to be rejected.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace voziza {
namespace {

struct Parsed {
  Command command;
  Settings settings;
};

// The kHelp set here is only a placeholder, overwritten by the result of readCommandLine. Settings
// that no argument touches keep their defaults unless the chosen command sets them.
Parsed parse(std::vector<std::string> arguments) {
  Parsed parsed{Command::kHelp, Settings{}};
  parsed.command = readCommandLine(arguments, parsed.settings);
  return parsed;
}

// The winner is the letter that stands first in the table, wherever it sits in the argument:
// "MD:10" gives the door list because D is tried before M.
TEST(CommandLineTest, TheFirstLetterInTheTablesOrderDecides) {
  struct Case {
    const char* first;
    Command command;
  };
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
    // Holds for help and for an empty argument too, not only for the pack commands.
    EXPECT_EQ(parsed.settings.batchMode, 1) << c.first;
  }
}

TEST(CommandLineTest, FileBaseOptionsOnlyEverSwitchOn) {
  Parsed all = parse({"F"});
  EXPECT_EQ(all.settings.selectedFileBase, 0);
  EXPECT_EQ(all.settings.sortByDate, 0);
  EXPECT_EQ(all.settings.sortDirection, 1);
  EXPECT_EQ(all.settings.killMissingFiles, 0);

  Parsed options = parse({"F", "B:3", "D", "R", "K"});
  EXPECT_EQ(options.settings.selectedFileBase, 3);
  EXPECT_EQ(options.settings.sortByDate, 1);
  EXPECT_EQ(options.settings.sortDirection, 2);
  EXPECT_EQ(options.settings.killMissingFiles, 1);
  // Five arguments leave 5 here, but X with two arguments leaves 3, so the value is not simply the
  // argument count.
  EXPECT_EQ(options.settings.currentItem, 5);

  // The first argument is read for options too; D:30 contains D.
  EXPECT_EQ(parse({"FD"}).settings.sortByDate, 1);
  EXPECT_EQ(parse({"FB:2"}).settings.selectedFileBase, 2);
  EXPECT_EQ(parse({"F", "D:30"}).settings.sortByDate, 1);
  // Only ten characters count: the K is the eleventh.
  EXPECT_EQ(parse({"F", "xxxxxxxxxxK"}).settings.killMissingFiles, 0);
}

// Without a usable D: in argument two the limit stays 30, even when D:60 is joined to the command
// letter or comes third.
TEST(CommandLineTest, UserBaseReadsTheDayLimitFromArgumentTwoOnly) {
  EXPECT_EQ(parse({"U"}).settings.dayLimit, 30);
  EXPECT_EQ(parse({"U", "D:60"}).settings.dayLimit, 60);
  EXPECT_EQ(parse({"U", "X", "D:60"}).settings.dayLimit, 30);
  EXPECT_EQ(parse({"UD:60"}).settings.dayLimit, 30);
  EXPECT_EQ(parse({"U", "d:007"}).settings.dayLimit, 7);
}

TEST(CommandLineTest, MessageBaseOptions) {
  Parsed example = parse({"M", "K", "D:30"});
  EXPECT_EQ(example.command, Command::kPackMessageBases);
  EXPECT_EQ(example.settings.selectedMessageBase, 0);
  EXPECT_EQ(example.settings.killPrivateRead, 1);
  EXPECT_EQ(example.settings.dayLimit, 30);
  EXPECT_EQ(parse({"M", "B:2"}).settings.selectedMessageBase, 2);
  EXPECT_EQ(parse({"M", "B:2"}).settings.killPrivateRead, 0);
  EXPECT_EQ(parse({"M", "D:5"}).settings.dayLimit, 5);
  // R means nothing to M.
  EXPECT_EQ(parse({"M", "R"}).settings.sortDirection, 1);
}

// The limit is kept as a signed 16-bit number: 40000 - 65536 = -25536, and 70000 - 65536 = 4464.
TEST(CommandLineTest, IndexCommandsReadTheBaseAndTheSignedLimit) {
  Parsed a = parse({"A"});
  EXPECT_EQ(a.settings.selectedMessageBase, 0);
  EXPECT_EQ(parse({"A", "B:4"}).settings.selectedMessageBase, 4);
  Parsed x = parse({"X", "B:2"});
  EXPECT_EQ(x.settings.selectedMessageBase, 2);
  EXPECT_EQ(x.settings.messageNumberLimit, 0);
  EXPECT_EQ(x.settings.currentItem, 3);
  EXPECT_EQ(parse({"X", "B:2", "D:150"}).settings.messageNumberLimit, 150);
  EXPECT_EQ(parse({"X", "B:2", "D:40000"}).settings.messageNumberLimit, -25536);
  EXPECT_EQ(parse({"X", "B:2", "D:70000"}).settings.messageNumberLimit, 4464);
  EXPECT_EQ(parse({"X", "B:2", "D:-3"}).settings.messageNumberLimit, -3);
  // H reads nothing.
  EXPECT_EQ(parse({"H", "B:2"}).settings.selectedMessageBase, 1);
}

// The key may stand anywhere in the argument, and up to five characters after it must form a
// number as a whole. "B:123456" is cut to 12345, while "B:12X" and "B:7B:8" give 0, not 12 or 7.
TEST(CommandLineTest, OptionNumberReadsAtMostFiveCharacters) {
  struct Case {
    const char* argument;
    std::int32_t number;
  };
  const Case cases[] = {
      {"B:3", 3},    {"D:30", 30},        {"D:007", 7}, {"B:12X", 0},  {"B:", 0},
      {"B: 12", 12}, {"B:123456", 12345}, {"XB:7", 7},  {"B:7B:8", 0}, {"B:-5", -5},
  };
  for (const Case& c : cases) {
    std::string key = std::string(c.argument).find("D:") != std::string::npos ? "D:" : "B:";
    EXPECT_EQ(optionNumber(c.argument, key), c.number) << c.argument;
  }
  // Outside 0 to 65,535 the settings keep the number modulo 65,536.
  EXPECT_EQ(parse({"M", "B:70000"}).settings.selectedMessageBase, 4464);
  // -1 + 65536 = 65535, so a negative day limit turns into the largest one.
  EXPECT_EQ(parse({"U", "D:-1"}).settings.dayLimit, 65535);
  EXPECT_EQ(parse({"F", "B:99999"}).settings.selectedFileBase, 34463);
}

// Arguments are counted from 1, and asking past the last one gives an empty string.
TEST(CommandLineTest, ArgumentsAreUpperCasedAndCut) {
  std::vector<std::string> arguments{"abcdefghijklm", "b:2"};
  EXPECT_EQ(commandArgument(arguments, 1), "ABCDEFGHIJ");
  EXPECT_EQ(commandArgument(arguments, 2), "B:2");
  EXPECT_EQ(commandArgument(arguments, 3), "");
}

}  // namespace
}  // namespace voziza
