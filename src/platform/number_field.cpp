#include "platform/number_field.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/kit_text.h"

namespace voziza {
namespace {

constexpr std::uint16_t kLargest = 65535;

// What a field's text holds when Enter is pressed.
struct Reading {
  enum Kind { kEmpty, kNoNumber, kNumber } kind;
  std::uint32_t value = 0;
};

Reading readField(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {Reading::kEmpty};
  std::size_t last = text.find_last_not_of(' ');
  std::uint32_t value = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return {Reading::kNoNumber};
    // Anything above 65,535 is out of every range; stop growing there.
    value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(text[i] - '0'),
                                    kLargest + 1u);
  }
  return {Reading::kNumber, value};
}

std::string rangeMessage(NumberRange range) {
  return "Error value must be in the range " + numberText(range.minimum) + " to " +
         numberText(range.maximum) + " - press any key to resume";
}

// The text of one open field and the cursor in it (0 to width; width is
// just behind the last cell, where digits no longer go in).
class FieldText {
 public:
  FieldText(int width, std::uint16_t value) { show(width, value); }

  void show(int width, std::uint16_t value) {
    std::string digits = value == 0 ? std::string() : numberText(value);
    // A start value wider than the field widens it rather than lose digits.
    text_ = digits +
            std::string(static_cast<std::size_t>(std::max(0, width - int(digits.size()))), ' ');
    cursor_ = 0;
    fresh_ = true;
  }

  void type(char digit) {
    if (fresh_) text_.assign(text_.size(), ' ');
    fresh_ = false;
    if (cursor_ < size()) text_[static_cast<std::size_t>(cursor_++)] = digit;
  }

  // Returns false for a key that is no editing key.
  bool edit(int pressed) {
    switch (pressed) {
      case key::kBackspace:
        if (cursor_ > 0) {
          --cursor_;
          erase();
        }
        break;
      case key::kDelete:
        erase();
        break;
      case key::kLeft:
        cursor_ = std::max(0, cursor_ - 1);
        break;
      case key::kRight:
        cursor_ = std::min(size(), cursor_ + 1);
        break;
      case key::kHome:
        cursor_ = 0;
        break;
      case key::kEnd:
        cursor_ = size();
        while (cursor_ > 0 && text_[static_cast<std::size_t>(cursor_ - 1)] == ' ')
          --cursor_;
        break;
      default:
        return false;
    }
    fresh_ = false;
    return true;
  }

  const std::string& text() const { return text_; }
  int cursor() const { return cursor_; }

  // After an error message: the cursor goes back to the first cell, and the
  // next digit typed replaces the text, as at the start.
  void startOver() {
    cursor_ = 0;
    fresh_ = true;
  }

 private:
  int size() const { return static_cast<int>(text_.size()); }
  void erase() {
    if (cursor_ >= size()) return;
    text_.erase(static_cast<std::size_t>(cursor_), 1);
    text_.push_back(' ');
  }

  std::string text_;
  int cursor_ = 0;
  bool fresh_ = true;
};

}  // namespace

NumberRange numberFieldRange(std::uint16_t minimum, std::uint16_t maximum) {
  if (maximum == 0) maximum = kLargest;
  if (minimum >= maximum) minimum = 0;
  return {minimum, maximum};
}

void numberField(const EntryFields& fields, int column, int row, int width, std::string_view prompt,
                 std::uint16_t& variable, std::uint16_t minimum, std::uint16_t maximum) {
  const NumberRange range = numberFieldRange(minimum, maximum);
  if (variable < range.minimum || variable > range.maximum) variable = range.minimum;
  const int fieldColumn = writePrompt(fields, column, row, prompt);
  FieldText field(width, variable);
  for (;;) {
    writeFieldText(fields, fieldColumn, row, field.text(), true);
    fields.screen.setCursor(fieldColumn + field.cursor(), row);
    int pressed = fields.keyboard.readKey();
    if (pressed == key::kEscape || pressed == key::kNone) break;
    if (pressed >= '0' && pressed <= '9') {
      field.type(static_cast<char>(pressed));
      continue;
    }
    if (field.edit(pressed) || pressed != key::kEnter) continue;
    Reading reading = readField(field.text());
    if (reading.kind == Reading::kEmpty) break;
    std::string message;
    if (reading.kind == Reading::kNoNumber) {
      message = "Invalid number - press any key to resume";
    } else if (reading.value < range.minimum || reading.value > range.maximum) {
      message = rangeMessage(range);
    } else {
      variable = static_cast<std::uint16_t>(reading.value);
      break;
    }
    if (showMessageUntilKey(fields, row + 1, message) == key::kEscape) {
      field.show(width, variable);
    } else {
      field.startOver();
    }
  }
  FieldText done(width, variable);
  writeFieldText(fields, fieldColumn, row, done.text(), false);
}

}  // namespace voziza
