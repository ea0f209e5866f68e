/*
 * Keeps one record of how to undo the terminal's changes, and a handler that plays it back when a
 * signal arrives. install() routes the signals to restoreAndRaise(), arm() fills the record and
 * disarm() switches it off. While a DeferredTermination lives, the handler only notes the signals
 * that may wait, and the last destructor calls the same function directly.
 */
#include "platform/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>

namespace voziza::terminal_restore {
namespace {

constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

struct Undo {
  volatile std::sig_atomic_t armed = 0;
  int descriptor = -1;
  termios modes{};
  char sequence[512] = {};
  std::size_t length = 0;
};

Undo undo;
// The DeferredTermination scopes alive, and the signal that came in meanwhile.
volatile std::sig_atomic_t deferring = 0;
volatile std::sig_atomic_t pendingSignal = 0;

bool mayWait(int signal) {
  return signal == SIGINT || signal == SIGTERM || signal == SIGHUP;
}
struct sigaction previous[std::size(kSignals)];
bool installed[std::size(kSignals)] = {};

void restoreAndRaise(int signal) {
  if (deferring > 0 && mayWait(signal)) {
    // Only the latest signal is kept: SIGINT followed by SIGTERM ends the program as SIGTERM.
    pendingSignal = signal;
    return;
  }
  if (undo.armed != 0) {
    // Cleared first, so that a different signal interrupting this handler does not write the
    // sequence a second time.
    undo.armed = 0;
    const char* next = undo.sequence;
    std::size_t left = undo.length;
    while (left > 0) {
      ssize_t written = ::write(STDOUT_FILENO, next, left);
      // A short write goes on with the rest; a failed one gives up, and the modes are still set.
      if (written <= 0) break;
      next += written;
      left -= static_cast<std::size_t>(written);
    }
    ::tcsetattr(undo.descriptor, TCSANOW, &undo.modes);
  }
  // The earlier action must be back before raise(), or the signal would land in this handler
  // again.
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (kSignals[i] == signal && installed[i]) {
      ::sigaction(signal, &previous[i], nullptr);
      installed[i] = false;
    }
  }
  // Delivered once this handler returns, under the action the signal had before.
  ::raise(signal);
}

}  // namespace

void install() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    // A second install() would otherwise save this handler as the previous action.
    if (installed[i]) continue;
    struct sigaction current {};
    if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = restoreAndRaise;
    ::sigemptyset(&action.sa_mask);
    if (::sigaction(kSignals[i], &action, &previous[i]) == 0) installed[i] = true;
  }
}

void uninstall() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (installed[i]) {
      ::sigaction(kSignals[i], &previous[i], nullptr);
      installed[i] = false;
    }
  }
}

void arm(int descriptor, const termios& modes, std::string_view sequence) {
  // A signal during the copying finds nothing to undo instead of a half-filled record.
  undo.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  undo.descriptor = descriptor;
  undo.modes = modes;
  undo.length = std::min(sequence.size(), sizeof undo.sequence);
  std::copy_n(sequence.data(), undo.length, undo.sequence);
  // A handler that sees armed must see everything written before it.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  undo.armed = 1;
}

void disarm() {
  undo.armed = 0;
}

DeferredTermination::DeferredTermination() {
  deferring = deferring + 1;
}

DeferredTermination::~DeferredTermination() {
  deferring = deferring - 1;
  if (deferring == 0 && pendingSignal != 0) {
    int signal = pendingSignal;
    pendingSignal = 0;
    restoreAndRaise(signal);
  }
}

}  // namespace voziza::terminal_restore
