/*
 * Takes keys off the script's front; once canAnswer_ is false, keys stay queued and uncounted.
 */
#include "testing/scripted_keyboard.h"

namespace voziza {

int ScriptedKeyboard::readKey() {
  if (!canAnswer_) return key::kNone;
  if (keys_.empty()) throw KeysExhausted{};
  int next = keys_.front();
  keys_.pop_front();
  ++keysRead_;
  if (next == key::kNone) canAnswer_ = false;
  return next;
}

}  // namespace voziza
