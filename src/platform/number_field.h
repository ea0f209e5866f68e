// The screen kit's number field: a prompt and, behind it, a field of digits
// that edits a 16-bit unsigned variable.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/entry_field.h"

namespace voziza {

// The range a field accepts once the kit has adjusted the limits it was
// given: a maximum of 0 means 65,535, and a minimum that is not below the
// maximum becomes 0.
struct NumberRange {
  std::uint16_t minimum;
  std::uint16_t maximum;
};
NumberRange numberFieldRange(std::uint16_t minimum, std::uint16_t maximum);

// Writes the prompt at (column, row) and edits `variable` in a field of
// `width` cells behind it, until Enter or Esc.
//
// A variable outside the range becomes the minimum as the field opens; 0
// shows as an empty field. Only digits go in, in overwrite mode; the first
// digit typed before any editing key replaces the value shown. Backspace,
// Delete, Left, Right, Home and End edit.
//
// Enter takes the number typed. Enter on an empty field and Esc leave the
// variable as it is. A text that is no number (digits with a blank between
// them) and a number outside the range show their error message centred on
// the row below the field until a key is pressed; the field stays open with
// the cursor on its first cell, and when that key is Esc it shows the
// variable's value again. A key wait that
// no keyboard can answer ends the field as Esc does.
void numberField(const EntryFields& fields, int column, int row, int width, std::string_view prompt,
                 std::uint16_t& variable, std::uint16_t minimum, std::uint16_t maximum);

}  // namespace voziza
