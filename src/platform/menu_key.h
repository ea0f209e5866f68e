// The screen kit's menu key: the key that chooses a menu entry.
#pragma once

#include "platform/keyboard.h"

namespace voziza {

// Waits for a key and returns its code: a character's code, or 128 + the
// scan code of an extended key (F1 to F6: 187 to 192, F10: 196). Returns
// key::kNone at once when no keyboard can answer.
inline int menuKey(Keyboard& keyboard) {
  return keyboard.readKey();
}

}  // namespace voziza
