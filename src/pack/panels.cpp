#include "pack/panels.h"

#include "platform/kit_text.h"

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

void writeNumber(PackContext& context, int column, int row, std::int64_t number, int blanks) {
  writeValue(context, column, row,
             numberText(number) + std::string(static_cast<std::size_t>(blanks), ' '));
}

}  // namespace voziza
