/*
 * Draws labels and values through the context's screen in the colours of its colour set. Numbers
 * and padded texts are first put together with their trailing blanks and then go out through
 * writeValue in one piece, so that old characters are overwritten in the same write.
 */
#include "pack/panels.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace voziza {

void clearProgressArea(PackContext& context) {
  context.screen().clearRectangle(3, 18, 79, 24, 15, 0);
}

void writeLabel(PackContext& context, int column, int row, std::string_view text) {
  const ColourSet& colours = context.settings.colours;
  context.screen().writeAt(column, row, colours.label, colours.background, text);
}

void writeValue(PackContext& context, int column, int row, std::string_view text) {
  const ColourSet& colours = context.settings.colours;
  context.screen().writeAt(column, row, colours.value, colours.background, text);
}

void writePaddedValue(PackContext& context, int column, int row, std::string_view text,
                      int blanks) {
  // Drawn for every record of a pack: built on the stack when it fits.
  const std::size_t padding = static_cast<std::size_t>(std::max(blanks, 0));
  char padded[64];
  // Text and blanks share the 64 characters: 60 and 4 still fit, while 60 and 5 take the way over
  // the heap.
  if (text.size() + padding > sizeof padded) {
    writeValue(context, column, row, std::string(text) + std::string(padding, ' '));
    return;
  }
  std::copy(text.begin(), text.end(), padded);
  std::fill_n(padded + text.size(), padding, ' ');
  writeValue(context, column, row, std::string_view(padded, text.size() + padding));
}

void writeNumber(PackContext& context, int column, int row, std::int64_t number, int blanks) {
  // Drawn for every record of a pack: no text is built on the heap.
  char text[32];
  // The longest 64-bit number, a minus sign and 19 digits, fills exactly 20 characters, so the
  // conversion cannot run out of room.
  char* end = std::to_chars(text, text + 20, number).ptr;
  const std::size_t room = static_cast<std::size_t>(text + sizeof text - end);
  // Blanks beyond the buffer are dropped and a negative number of them counts as 0: 42 with 5
  // blanks is 7 characters long, and at most 30 blanks can follow it.
  const std::size_t padding = std::min(static_cast<std::size_t>(std::max(blanks, 0)), room);
  std::fill_n(end, padding, ' ');
  writeValue(context, column, row,
             std::string_view(text, static_cast<std::size_t>(end - text) + padding));
}

}  // namespace voziza
