/*
 * Forks child processes against one TestBoard and uses pipes as gates: a child blocks in read
 * until the last write end closes, which also works when many children wait on one pipe.
 * runTogether forks, opens its gate, then collects exit codes and temporary output files. HeldRun
 * instead runs the board inside the forked child and stops it from a FaultFileSystem hook; the
 * parent calls waitUntilHeld, then letGo or kill, and both of these end in reap.
 */
#include "concurrent_runs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "fault_file_system.h"

namespace voziza::testing {
namespace {

constexpr int kHeldTimeoutMilliseconds = 60'000;

// mkstemp creates the file and writes its final name over the X's in `pattern`. The file stays on
// disk, empty and closed, until takeFile deletes it.
std::string temporaryFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "voziza-out-XXXXXX").string();
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) throw std::runtime_error("cannot make a temporary file");
  ::close(descriptor);
  return pattern;
}

std::string takeFile(const std::string& path) {
  board::Bytes bytes = board::readHostFile(path);
  std::filesystem::remove(path);
  return std::string(bytes.begin(), bytes.end());
}

// What TestBoard gives its in-process runs, as NAME=value lines.
std::vector<std::string> environmentOf(TestBoard& board) {
  std::vector<std::string> lines;
  // execve gets this list in place of the parent's environment, so a child sees these names and
  // nothing else; a name the board has not set is left out.
  for (const char* name : {"VOZIZA_DRIVE_C", "QUARN", "VOZIZA_TODAY"}) {
    if (std::optional<std::string> value = board.environment().get(name))
      lines.push_back(std::string(name) + "=" + *value);
  }
  return lines;
}

// The result points into `texts`, which must outlive it and stay unchanged. The closing null is
// how execve finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (std::string& text : texts)
    list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

int exitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::vector<ProcessRun> runTogether(TestBoard& board, const std::vector<ProgramCall>& calls) {
  struct Started {
    pid_t pid;
    std::string output;
    std::string diagnostics;
  };
  int gate[2];
  if (::pipe2(gate, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  std::vector<std::string> environment = environmentOf(board);
  std::vector<char*> environmentPointers = pointers(environment);
  std::vector<Started> started;
  for (const ProgramCall& call : calls) {
    std::vector<std::string> argv = {call.program};
    argv.insert(argv.end(), call.arguments.begin(), call.arguments.end());
    // Built before the fork, so that the child has only system calls left to make until execve.
    std::vector<char*> argvPointers = pointers(argv);
    Started child{-1, temporaryFile(), temporaryFile()};
    child.pid = ::fork();
    if (child.pid == 0) {
      // Wait at the gate until every program is forked, then begin.
      ::close(gate[1]);
      char ignored;
      // Nobody writes to the gate: read returns 0 once every copy of gate[1] is closed, which is
      // why each child closes its own copy before waiting here.
      while (::read(gate[0], &ignored, 1) > 0) {
      }
      const int input = ::open("/dev/null", O_RDONLY);
      const int output = ::open(child.output.c_str(), O_WRONLY | O_TRUNC);
      const int errors = ::open(child.diagnostics.c_str(), O_WRONLY | O_TRUNC);
      if (input < 0 || output < 0 || errors < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 ||
          ::dup2(errors, 2) < 0 || ::chdir(board.root().c_str()) != 0) {
        ::_exit(126);
      }
      ::execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
      ::_exit(127);
    }
    started.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);  // the gate opens
  std::vector<ProcessRun> runs;
  // Results come in the order of `calls`, whichever child ends first. Since output goes to files
  // and not to pipes, no child can block on a full pipe while another is being waited for.
  for (Started& child : started) {
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    runs.push_back({exitCodeOf(status), takeFile(child.output), takeFile(child.diagnostics)});
  }
  return runs;
}

HeldRun::HeldRun(TestBoard& board, const std::vector<std::string>& arguments, int operation) {
  int held[2];
  int release[2];
  if (::pipe2(held, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0)
    throw std::runtime_error("cannot make a pipe");
  child_ = ::fork();
  if (child_ == 0) {
    ::close(held[0]);
    ::close(release[1]);
    // Stays 99 when an exception ends the run; 98 means that the parent could not be told of the
    // hold.
    int exitCode = 99;
    try {
      auto files = board.makeFileSystem();
      FaultFileSystem faults(*files);
      faults.onOperation([&](int k, const std::string&) {
        // The hook runs inside count(), before the operation is carried out, so the child stands
        // with operations 1 to k-1 behind it and its locks and open files still held.
        if (k != operation) return;
        const char byte = 'h';
        if (::write(held[1], &byte, 1) != 1) ::_exit(98);
        char ignored;
        while (::read(release[0], &ignored, 1) > 0) {
        }
      });
      exitCode = board.run(arguments, faults).exitCode;
    } catch (...) {
    }
    // Straight out: none of the test program's own ends may run here.
    ::_exit(exitCode);
  }
  ::close(held[1]);
  ::close(release[0]);
  held_ = held[0];
  release_ = release[1];
}

HeldRun::~HeldRun() {
  if (child_ > 0) kill();
  if (held_ >= 0) ::close(held_);
  if (release_ >= 0) ::close(release_);
}

bool HeldRun::waitUntilHeld() {
  pollfd ready{held_, POLLIN, 0};
  // A child that ends early closes its end of the pipe; poll then returns 1 as well, but the read
  // gives 0 bytes and the answer is false.
  if (::poll(&ready, 1, kHeldTimeoutMilliseconds) != 1) return false;
  char byte;
  return ::read(held_, &byte, 1) == 1;
}

int HeldRun::reap() {
  int status = 0;
  ::waitpid(child_, &status, 0);
  // Marks the child as collected, so that the destructor does not signal a process number that may
  // since belong to another process.
  child_ = -1;
  return status;
}

int HeldRun::letGo() {
  ::close(release_);
  release_ = -1;
  return exitCodeOf(reap());
}

// Needs a child not yet reaped. One that had already exited by itself gives false, since its
// status then shows an exit and not the signal.
bool HeldRun::kill() {
  ::kill(child_, SIGKILL);
  const int status = reap();
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace voziza::testing
