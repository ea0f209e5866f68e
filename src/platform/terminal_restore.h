// Gives the terminal back when a signal ends the program (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGABRT): a shell must not be left in raw mode, on the
// alternate screen or without a cursor.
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

}  // namespace voziza::terminal_restore
