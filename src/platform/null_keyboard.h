// The keyboard of a program that asks nobody anything (voziza-check): it
// never answers, so every key wait returns at once.
#pragma once

#include "platform/keyboard.h"

namespace voziza {

class NullKeyboard final : public Keyboard {
 public:
  bool canAnswer() const override { return false; }
  int readKey() override { return key::kNone; }
};

}  // namespace voziza
