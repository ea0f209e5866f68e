/*
 * Runs a choice on one row: after splitting the words it redraws them all and waits for a key,
 * moving a 0-based index until a key ends the field. The caller's variable is read once before the
 * loop and written once after it, as the index plus one. The split words are views into the
 * caller's text, which must stay alive during the call.
 */
#include "platform/choice_field.h"

#include <string>
#include <vector>

namespace voziza {
namespace {

// Runs of blanks and blanks at either end give no empty words.
std::vector<std::string_view> splitWords(std::string_view words) {
  std::vector<std::string_view> list;
  std::size_t start = 0;
  while ((start = words.find_first_not_of(' ', start)) != std::string_view::npos) {
    std::size_t end = words.find(' ', start);
    if (end == std::string_view::npos) end = words.size();
    list.push_back(words.substr(start, end - start));
    start = end;
  }
  return list;
}

// Draws every word; returns the column of the chosen one.
int drawWords(const EntryFields& fields, int column, int row,
              const std::vector<std::string_view>& words, std::size_t chosen, bool open) {
  int chosenColumn = column;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i == chosen) {
      chosenColumn = column;
      writeFieldText(fields, column, row, words[i], open);
    } else {
      fields.screen.writeAt(column, row, fields.promptForeground, fields.promptBackground,
                            words[i]);
    }
    // One blank separates the words: "Yes" at column 10 puts the next word at 14.
    column += static_cast<int>(words[i].size()) + 1;
  }
  return chosenColumn;
}

}  // namespace

void choiceField(const EntryFields& fields, int column, int row, std::string_view prompt,
                 std::string_view words, std::uint8_t& variable) {
  const int fieldColumn = writePrompt(fields, column, row, prompt);
  const std::vector<std::string_view> list = splitWords(words);
  // Without words the remainder below would divide by zero; the prompt stays and the variable
  // keeps its value.
  if (list.empty()) return;
  const std::size_t count = list.size();
  // With three words, 3 gives index 2, while 0 and 4 both give index 0.
  std::size_t chosen = (variable == 0 || variable > count) ? 0 : variable - 1u;
  for (;;) {
    int chosenColumn = drawWords(fields, fieldColumn, row, list, chosen, true);
    fields.screen.setCursor(chosenColumn, row);
    int pressed = fields.keyboard.readKey();
    if (pressed == key::kEnter || pressed == key::kEscape || pressed == key::kNone) break;
    switch (pressed) {
      case key::kSpace:
      case key::kTab:
      case key::kRight:
      case key::kDown:
        chosen = (chosen + 1) % count;
        break;
      case key::kShiftTab:
      case key::kLeft:
      case key::kUp:
        // Adding count first keeps the unsigned index from going below zero: with three words, 0
        // becomes 2.
        chosen = (chosen + count - 1) % count;
        break;
      default:
        break;
    }
  }
  variable = static_cast<std::uint8_t>(chosen + 1);
  drawWords(fields, fieldColumn, row, list, chosen, false);
}

}  // namespace voziza
