// The keyboard seam. Keys come in the screen kit's codes: a character's code,
// or 128 + the PC scan code of an extended key.
#pragma once

namespace voziza {

namespace key {
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kShiftTab = 128 + 15;
constexpr int kF1 = 128 + 59;  // 187
constexpr int kF2 = 128 + 60;
constexpr int kF3 = 128 + 61;
constexpr int kF4 = 128 + 62;
constexpr int kF5 = 128 + 63;
constexpr int kF6 = 128 + 64;  // 192
constexpr int kF7 = 128 + 65;
constexpr int kF8 = 128 + 66;
constexpr int kF9 = 128 + 67;
constexpr int kF10 = 128 + 68;  // 196
constexpr int kHome = 128 + 71;
constexpr int kUp = 128 + 72;  // 200
constexpr int kPageUp = 128 + 73;
constexpr int kLeft = 128 + 75;   // 203
constexpr int kRight = 128 + 77;  // 205
constexpr int kEnd = 128 + 79;
constexpr int kDown = 128 + 80;  // 208
constexpr int kPageDown = 128 + 81;
constexpr int kInsert = 128 + 82;
constexpr int kDelete = 128 + 83;
// Returned by a key wait that no keyboard can answer.
constexpr int kNone = -1;
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Whether somebody can answer a key wait: standard input is a terminal,
  // and it has not hung up.
  virtual bool canAnswer() const = 0;
  // Waits for the next key; returns key::kNone at once when no keyboard can answer.
  virtual int readKey() = 0;
};

}  // namespace voziza
