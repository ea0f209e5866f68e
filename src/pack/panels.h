// Drawing in the progress area (columns 3 to 79, rows 18 to 24) of the main
// screen: labels in the label colour, values in the value colour, both on
// the background of the colour set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pack/pack_context.h"

namespace voziza {

void clearProgressArea(PackContext& context);
void writeLabel(PackContext& context, int column, int row, std::string_view text);
void writeValue(PackContext& context, int column, int row, std::string_view text);
// A number in decimal followed by `blanks` blanks, which wipe out the digits
// of a longer earlier number.
void writeNumber(PackContext& context, int column, int row, std::int64_t number, int blanks);
// A text followed by `blanks` blanks, which wipe out a longer earlier one.
void writePaddedValue(PackContext& context, int column, int row, std::string_view text, int blanks);

}  // namespace voziza
