// Scripted keys that also keep a copy of the screen at every key wait, so
// that a test can see what a dialog showed while it waited: a field, an
// error message, the menu between two packs.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "testing/scripted_keyboard.h"

namespace voziza::testing {

class WatchingKeyboard final : public Keyboard {
 public:
  explicit WatchingKeyboard(const Screen& screen) : screen_(&screen) {}
  WatchingKeyboard(const Screen& screen, std::initializer_list<int> keys)
      : screen_(&screen), keys_(keys) {}

  void watch(const Screen& screen) { screen_ = &screen; }
  void push(int key) { keys_.push(key); }
  void pushText(const char* text) { keys_.pushText(text); }
  // Runs the action at key wait `wait` (0 = the first), before the screen
  // is copied: a test changes the board while the program waits.
  void atWait(std::size_t wait, std::function<void()> action) {
    actions_[wait] = std::move(action);
  }

  bool canAnswer() const override { return keys_.canAnswer(); }
  int readKey() override {
    if (auto action = actions_.find(seen_.size()); action != actions_.end()) action->second();
    seen_.push_back(*screen_);
    return keys_.readKey();
  }

  // The screen at each key wait, the first wait first.
  const std::vector<Screen>& seen() const { return seen_; }
  std::size_t keysLeft() const { return keys_.keysLeft(); }

 private:
  const Screen* screen_;
  ScriptedKeyboard keys_;
  std::vector<Screen> seen_;
  std::map<std::size_t, std::function<void()>> actions_;
};

}  // namespace voziza::testing
