// Standard output, written so that a failure is never a silent success.
//
// A program's console lines are its answer: written to a full disk or into
// a pipe that nobody reads any more, they are lost, and a script must learn
// that from the exit code. Every write to standard output goes through
// write() below, which remembers the first failure; the program's entry
// ends with finish(), which turns a lost write into a non-zero exit code.
#pragma once

#include <string_view>

namespace voziza::standard_output {

// Called first in every program's entry. A standard descriptor (input,
// output, error) that is closed gets /dev/null in its place, opened so
// that writes to output and error still fail: otherwise the first file the
// program opens would take its number, and console lines would be written
// into a board's data file. A closed pipe becomes a failed write (EPIPE)
// instead of a SIGPIPE that would end the program half way through a pack.
void prepare();

// Writes the text and flushes it at once, so that a failure is seen where it
// happens and the lines of standard output and standard error keep their
// order. The first failure is remembered; later writes are still tried.
void write(std::string_view text);

// Flushes and closes standard output, and returns the exit code to end
// with: `exitCode`, unless something written to standard output was lost
// and `exitCode` is 0; then exit_code::kOutputFailed. A loss is said in one
// line on standard error ("voziza: writing to standard output failed: No
// space left on device"), as far as that can still be written.
int finish(std::string_view programName, int exitCode);

}  // namespace voziza::standard_output
