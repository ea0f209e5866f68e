/*
 * Runs choiceField and yesNoField against scripted keys and checks both the value they leave in
 * the caller's variable and what they drew. Keys are queued on a WatchingKeyboard before the call,
 * since the field keeps reading until a key ends it. The keyboard also holds pictures of the
 * screen, one for each key read, so a test can look at the field as it stood before that key took
 * effect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/choice_field.h"
#include "platform/yes_no_field.h"
#include "watching_keyboard.h"

namespace voziza {
namespace {

using testing::WatchingKeyboard;

// The start and result are word numbers counted from 1, so with three words 1 to 3 are real
// choices and 0 or 4 is out of range.
struct Choice {
  const char* what;
  std::uint8_t start;
  std::vector<int> keys;
  std::uint8_t result;
};

TEST(ChoiceFieldTest, KeysMoveWithWrapAndEnterOrEscEnd) {
  // Three moves on from 1 go 2, 3 and round to 1; Up and Shift-Tab from 3 go 2, then 1.
  const Choice choices[] = {
      {"a start of 0 counts as 1", 0, {key::kEnter}, 1},
      {"a start beyond the words counts as 1", 4, {key::kEnter}, 1},
      {"Space moves on", 1, {key::kSpace, key::kEnter}, 2},
      {"Tab, Right and Down move on too", 1, {key::kTab, key::kRight, key::kDown, key::kEnter}, 1},
      {"moving on wraps to the first", 3, {key::kSpace, key::kEnter}, 1},
      {"Left wraps to the last", 1, {key::kLeft, key::kEnter}, 3},
      {"Up and Shift-Tab move back", 3, {key::kUp, key::kShiftTab, key::kEnter}, 1},
      {"Esc keeps the word chosen then", 1, {key::kSpace, key::kEscape}, 2},
      {"other keys do nothing", 2, {'x', key::kF1, key::kEnter}, 2},
  };
  for (const Choice& choice : choices) {
    Screen screen;
    WatchingKeyboard keyboard(screen);
    for (int key : choice.keys)
      keyboard.push(key);
    std::uint8_t variable = choice.start;
    choiceField(EntryFields{screen, keyboard}, 5, 21, "Pick: ", "One Two Three", variable);
    EXPECT_EQ(variable, choice.result) << choice.what;
    // An empty queue shows that no earlier key ended the field.
    EXPECT_EQ(keyboard.keysLeft(), 0u) << choice.what;
  }
}

TEST(ChoiceFieldTest, ShowsTheWordsWithTheChosenOneInTheFieldsLook) {
  Screen screen;
  WatchingKeyboard keyboard(screen, {key::kSpace, key::kEnter});
  std::uint8_t variable = 0;
  choiceField(EntryFields{screen, keyboard, 11, 0}, 5, 21, "Sort By: ", "Date Name", variable);

  const Screen& first = keyboard.seen()[0];
  EXPECT_EQ(first.rowText(21, 5, 22), "Sort By: Date Name");
  EXPECT_EQ(first.cell(5, 21).attribute, 11);
  // The prompt has 9 characters from column 5, so Date starts at 14 and Name at 14 + 4 + 1 = 19.
  EXPECT_EQ(first.cell(14, 21).attribute, textAttribute(0, 7));  // Date, chosen
  EXPECT_EQ(first.cell(19, 21).attribute, 11);
  EXPECT_EQ(first.cursorColumn(), 14);
  const Screen& second = keyboard.seen()[1];
  EXPECT_EQ(second.cell(14, 21).attribute, 11);
  EXPECT_EQ(second.cell(19, 21).attribute, textAttribute(0, 7));  // Name, chosen
  EXPECT_EQ(second.cursorColumn(), 19);
  EXPECT_EQ(variable, 2);
}

struct Answer {
  const char* what;
  std::uint8_t start;
  std::vector<int> keys;
  std::uint8_t result;
};

TEST(YesNoFieldTest, YOrNInEitherCaseEndsEnterAndEscKeep) {
  // In the last row x, 1 and Space must leave the field open, or y would stay unread and the flag
  // 0.
  const Answer answers[] = {
      {"y", 0, {'y'}, 1},
      {"Y", 0, {'Y'}, 1},
      {"n", 1, {'n'}, 0},
      {"N", 1, {'N'}, 0},
      {"Enter keeps yes", 1, {key::kEnter}, 1},
      {"Enter keeps no", 0, {key::kEnter}, 0},
      {"Esc keeps", 1, {key::kEscape}, 1},
      {"other keys do nothing", 0, {'x', '1', key::kSpace, 'y'}, 1},
  };
  for (const Answer& answer : answers) {
    Screen screen;
    WatchingKeyboard keyboard(screen);
    for (int key : answer.keys)
      keyboard.push(key);
    std::uint8_t flag = answer.start;
    yesNoField(EntryFields{screen, keyboard}, 5, 23, "Kill (Y/N)? ", flag);
    EXPECT_EQ(flag, answer.result) << answer.what;
    EXPECT_EQ(keyboard.keysLeft(), 0u) << answer.what;
  }
}

TEST(YesNoFieldTest, ShowsTheFlagBehindThePrompt) {
  Screen screen;
  WatchingKeyboard keyboard(screen, {'y'});
  std::uint8_t flag = 0;
  yesNoField(EntryFields{screen, keyboard, 12, 0}, 5, 23, "Kill (Y/N)? ", flag);
  const Screen& open = keyboard.seen()[0];
  // The field has returned by now and the live screen shows Y, so this N holds only because the
  // picture is a copy.
  EXPECT_EQ(open.rowText(23, 5, 17), "Kill (Y/N)? N");
  EXPECT_EQ(open.cell(5, 23).attribute, 12);
  EXPECT_EQ(open.cell(17, 23).attribute, textAttribute(0, 7));
  EXPECT_EQ(open.cursorColumn(), 17);
  EXPECT_EQ(screen.rowText(23, 17, 17), "Y");
}

}  // namespace
}  // namespace voziza
