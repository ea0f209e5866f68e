/*
 * Runs the number field on a Screen with scripted keys and checks both the variable it edits and
 * what the screen showed while it waited. The keys are queued before numberField is called, since
 * the call returns only once the field has closed. WatchingKeyboard is given the same Screen, and
 * its seen()[i] is that screen as it stood when key i, counted from 0, was asked for. Tests can
 * thus look at states that are gone after the call, but their indices must follow the number of
 * keys queued.
 */
#include "platform/number_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/scripted_keyboard.h"
#include "watching_keyboard.h"

namespace voziza {
namespace {

using testing::WatchingKeyboard;

constexpr int kColumn = 5;
constexpr int kRow = 19;
constexpr char kPrompt[] = "Days: ";
// Column 11: the 6 is the length of kPrompt with its trailing blank, so a prompt of another length
// needs another number here.
constexpr int kField = kColumn + 6;  // the field opens right behind the prompt

struct Edit {
  const char* what;
  std::uint16_t start;
  std::uint16_t minimum;
  std::uint16_t maximum;
  int width;
  std::vector<int> keys;
  // Even Esc can leave something other than start: 7 with a range of 1 to 3 ends as 1.
  std::uint16_t result;
};

std::vector<int> typed(const std::string& text, std::vector<int> after = {}) {
  std::vector<int> keys(text.begin(), text.end());
  keys.insert(keys.end(), after.begin(), after.end());
  return keys;
}

TEST(NumberFieldTest, KeysEditTheVariable) {
  // What a digit does depends on the keys before it. Typed first, 7 wipes out 30 and gives 7;
  // after Right the cursor is on the second cell of 123, so 9 takes the place of the 2 and gives
  // 193.
  const Edit edits[] = {
      {"the first digit replaces the value", 30, 0, 999, 3, typed("7\r"), 7},
      {"digits fill the field", 30, 0, 999, 3, typed("120\r"), 120},
      {"no digit beyond the width", 30, 0, 999, 3, typed("1234\r"), 123},
      {"Esc keeps the value", 30, 0, 999, 3, typed("5", {key::kEscape}), 30},
      {"Enter on an emptied field keeps it",
       30,
       0,
       999,
       3,
       {key::kDelete, key::kDelete, key::kEnter},
       30},
      {"0 shows empty and Enter keeps 0", 0, 0, 999, 3, {key::kEnter}, 0},
      {"0 can be typed", 30, 0, 999, 3, typed("0\r"), 0},
      {"after an editing key digits overwrite", 123, 0, 999, 3, typed("", {key::kRight, '9', 13}),
       193},
      {"Backspace takes the digit before the cursor",
       123,
       0,
       999,
       3,
       {key::kEnd, key::kBackspace, key::kEnter},
       12},
      {"Home goes back to the first cell",
       45,
       0,
       999,
       3,
       {key::kEnd, key::kHome, '6', key::kEnter},
       65},
      {"letters do not go in", 30, 0, 999, 3, typed("a4b\r"), 4},
      {"maximum 0 means 65,535", 1, 1, 0, 5, typed("65535\r"), 65535},
      {"minimum not below maximum becomes 0", 1, 1, 1, 3, typed("0\r"), 0},
      {"a start value outside the range becomes the minimum", 7, 1, 3, 3, {key::kEscape}, 1},
  };
  for (const Edit& edit : edits) {
    Screen screen;
    WatchingKeyboard keyboard(screen);
    for (int key : edit.keys)
      keyboard.push(key);
    std::uint16_t variable = edit.start;
    numberField(EntryFields{screen, keyboard}, kColumn, kRow, edit.width, kPrompt, variable,
                edit.minimum, edit.maximum);
    EXPECT_EQ(variable, edit.result) << edit.what;
    // An empty queue shows that the field did not close before its last key, which the variable
    // alone might not reveal.
    EXPECT_EQ(keyboard.keysLeft(), 0u) << edit.what;
  }
}

TEST(NumberFieldTest, PromptInItsColoursThenTheFieldWithTheCursorOnItsFirstCell) {
  Screen screen;
  WatchingKeyboard keyboard(screen, {'4', key::kEnter});
  std::uint16_t variable = 0;
  numberField(EntryFields{screen, keyboard, 14, 0}, kColumn, kRow, 3, kPrompt, variable, 0, 999);

  const Screen& open = keyboard.seen()[0];
  EXPECT_EQ(open.rowText(kRow, kColumn, kField + 3), "Days:     ");
  EXPECT_EQ(open.cell(kColumn, kRow).attribute, 14);
  EXPECT_EQ(open.cell(kField, kRow).attribute, textAttribute(0, 7));
  EXPECT_EQ(open.cell(kField + 2, kRow).attribute, textAttribute(0, 7));
  EXPECT_EQ(open.cell(kField + 3, kRow).attribute, 0x07);  // the field is 3 wide
  EXPECT_EQ(open.cursorColumn(), kField);
  EXPECT_EQ(open.cursorRow(), kRow);
  EXPECT_EQ(keyboard.seen()[1].rowText(kRow, kField, kField + 2), "4  ");
  EXPECT_EQ(keyboard.seen()[1].cursorColumn(), kField + 1);
  // Done, the field keeps showing its value.
  EXPECT_EQ(screen.rowText(kRow, kField, kField + 2), "4  ");
  EXPECT_EQ(variable, 4);
}

TEST(NumberFieldTest, ErrorsShowCentredBelowTheFieldUntilAKeyAndTheFieldStaysOpen) {
  struct Case {
    const char* what;
    std::uint16_t minimum;
    std::uint16_t maximum;
    std::vector<int> keys;
    const char* message;
    std::uint16_t answer;  // typed after the message
  };
  // The field is 5 wide here, so 99999 can be typed although it exceeds 65,535. In the last case 1
  // fills the first cell, Right skips the second and 5 goes into the third: "1 5" is refused, not
  // read as 15.
  const Case cases[] = {
      {"out of range", 1, 3, typed("5\r"),
       "Error value must be in the range 1 to 3 - press any key to resume", 2},
      {"the range after the field's own adjustments", 1, 1, typed("5\r"),
       "Error value must be in the range 0 to 1 - press any key to resume", 0},
      {"a maximum of 0", 0, 0, typed("99999\r"),
       "Error value must be in the range 0 to 65535 - press any key to resume", 65535},
      {"a blank between digits is no number", 0, 999, typed("1", {key::kRight, '5', key::kEnter}),
       "Invalid number - press any key to resume", 15},
  };
  for (const Case& c : cases) {
    Screen screen;
    // These 24 characters from column 1 reach under each message, even the shortest, which starts
    // at column 20, so a row not put back would show.
    screen.writeAt(1, kRow + 1, 9, 0, "what lay below the field");
    const Screen before = screen;
    WatchingKeyboard keyboard(screen);
    for (int key : c.keys)
      keyboard.push(key);
    keyboard.push('x');  // answers the message and goes nowhere
    keyboard.pushText((std::to_string(c.answer) + "\r").c_str());
    std::uint16_t variable = 1;
    numberField(EntryFields{screen, keyboard}, kColumn, kRow, 5, kPrompt, variable, c.minimum,
                c.maximum);

    // The case's own keys take the snapshots before this one, which shows the message waiting for
    // its key. For "5\r" that is seen()[2], and seen()[3] is the field open again.
    const Screen& waiting = keyboard.seen()[c.keys.size()];
    const std::string message = c.message;
    const int start = 40 - static_cast<int>(message.size() / 2);
    EXPECT_EQ(waiting.rowText(kRow + 1, start, start + int(message.size()) - 1), message) << c.what;
    // The key that answered the message put the row back and left the field
    // open, with the cursor on its first cell and the next digit replacing.
    const Screen& after = keyboard.seen()[c.keys.size() + 1];
    for (int column = 1; column <= Screen::kColumns; ++column)
      EXPECT_EQ(after.cell(column, kRow + 1), before.cell(column, kRow + 1)) << c.what;
    EXPECT_EQ(after.cursorColumn(), kField) << c.what;
    EXPECT_EQ(variable, c.answer) << c.what;
  }
}

// 9 is outside 1 to 3, so Enter brings up the message and Esc answers it. Snapshot 3 is the wait
// for the last Enter, which then accepts the 2.
TEST(NumberFieldTest, EscOnTheMessageShowsTheOldValueAgain) {
  Screen screen;
  WatchingKeyboard keyboard(screen, {'9', key::kEnter, key::kEscape, key::kEnter});
  std::uint16_t variable = 2;
  numberField(EntryFields{screen, keyboard}, kColumn, kRow, 3, kPrompt, variable, 1, 3);
  EXPECT_EQ(keyboard.seen()[3].rowText(kRow, kField, kField + 2), "2  ");
  EXPECT_EQ(variable, 2);
}

// No key is queued and none can come, so the field has to close by itself instead of waiting.
TEST(NumberFieldTest, EndsAsEscWhenNoKeyboardCanAnswer) {
  Screen screen;
  ScriptedKeyboard keyboard;
  keyboard.setCanAnswer(false);
  std::uint16_t variable = 30;
  numberField(EntryFields{screen, keyboard}, kColumn, kRow, 3, kPrompt, variable, 0, 999);
  EXPECT_EQ(variable, 30);
}

}  // namespace
}  // namespace voziza
