// The screen kit's choice field: a prompt and, behind it, a row of words of
// which one is chosen.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/entry_field.h"

namespace voziza {

// Writes the prompt at (column, row) and the words (given as one text,
// separated by blanks) behind it, one blank apart, the chosen one in the
// field's look and the cursor on it. `variable` is the 1-based number of
// the chosen word; 0 or a number beyond the last word counts as 1.
//
// Space, Tab, Right and Down choose the next word, Shift-Tab, Left and Up
// the one before, wrapping round at either end. Enter or Esc end the field
// and leave the number of the word chosen then in `variable`; so does a key
// wait that no keyboard can answer.
void choiceField(const EntryFields& fields, int column, int row, std::string_view prompt,
                 std::string_view words, std::uint8_t& variable);

}  // namespace voziza
