// Keys given in advance, for tests. Running out of keys is a fault of the
// test, not a hang: readKey then throws KeysExhausted. A key::kNone in the
// script is a terminal that hangs up there: it answers no more.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>

#include "platform/keyboard.h"

namespace voziza {

class ScriptedKeyboard final : public Keyboard {
 public:
  struct KeysExhausted {};

  ScriptedKeyboard() = default;
  ScriptedKeyboard(std::initializer_list<int> keys) : keys_(keys) {}
  void push(int key) { keys_.push_back(key); }
  void pushText(const char* text) {
    for (; *text != '\0'; ++text)
      keys_.push_back(static_cast<unsigned char>(*text));
  }
  void setCanAnswer(bool canAnswer) { canAnswer_ = canAnswer; }
  bool canAnswer() const override { return canAnswer_; }
  int readKey() override;
  int keysRead() const { return keysRead_; }
  std::size_t keysLeft() const { return keys_.size(); }

 private:
  std::deque<int> keys_;
  bool canAnswer_ = true;
  int keysRead_ = 0;
};

}  // namespace voziza
