// The screen kit's yes/no field: a prompt and, behind it, one cell that
// shows Y or N.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/entry_field.h"

namespace voziza {

// Writes the prompt at (column, row) and shows Y while `flag` is 1, N
// otherwise. A typed Y or N, in either case, sets the flag to 1 or 0 and
// ends the field; Enter and Esc end it with the flag as it was. Other keys
// do nothing. A key wait that no keyboard can answer ends it as Esc does.
void yesNoField(const EntryFields& fields, int column, int row, std::string_view prompt,
                std::uint8_t& flag);

}  // namespace voziza
