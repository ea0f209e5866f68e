// Gives the terminal back when a signal ends the program (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGABRT): a shell must not be left in raw mode, on the
// alternate screen or without a cursor. And while a pack changes the board's
// files, SIGINT, SIGTERM and SIGHUP wait for it to finish: a sysop's Ctrl-C,
// a hang-up or a shutdown then ends the program between packs, not half way
// through one.
//
// The terminal backend hands over, before it changes the terminal, what
// undoes the change: the terminal modes to set again and the control
// sequence that leaves the full screen. The signal handler only does what
// is safe in a handler (tcsetattr, write), then lets the signal take its
// own course, so that the program ends as the signal means. Work a pack
// leaves unfinished is marked by its repair journal, as after any crash.
#pragma once

#include <termios.h>

#include <string_view>

namespace voziza::terminal_restore {

// Installs the handlers; a signal that is ignored stays ignored.
void install();
// Puts back the actions the signals had before install().
void uninstall();

// From now on a signal sets these modes on this descriptor and writes the
// sequence to standard output.
void arm(int descriptor, const termios& modes, std::string_view sequence);
// The terminal is as it was: a signal has nothing to undo.
void disarm();

// While one exists, SIGINT, SIGTERM and SIGHUP are only noted; when the last
// one goes, a noted signal ends the program as it would have. Scopes nest.
class DeferredTermination {
 public:
  DeferredTermination();
  ~DeferredTermination();
  DeferredTermination(const DeferredTermination&) = delete;
  DeferredTermination& operator=(const DeferredTermination&) = delete;
};

}  // namespace voziza::terminal_restore
