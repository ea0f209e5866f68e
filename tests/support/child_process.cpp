/*
 * Starts programs for the tests in two ways and collects what they leave behind. runChild uses
 * posix_spawn, adds variables to the inherited environment and sends output to files, so nothing
 * has to be read while the program runs. runProcess forks, passes exactly the environment given
 * and reads two pipes until they end, and only then waits for the exit code. runChild throws when
 * a start fails, while runProcess reports it through the exit code.
 */
#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "board/board_writer.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace voziza::testing {
namespace {

// The result points into `texts`, so those strings must stay alive and unchanged until the program
// has started. The null pointer at the end is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts)
    result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// A variable in `added` replaces the inherited one instead of standing beside it: with PATH added,
// the old PATH entry is left out and the new one goes at the end.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& added) {
  std::vector<std::string> result;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    std::string entry = *variable;
    if (!added.contains(entry.substr(0, entry.find('=')))) result.push_back(entry);
  }
  for (const auto& [name, value] : added)
    result.push_back(name + "=" + value);
  return result;
}

// Reads both pipes to their ends.
void drain(int outputPipe, int errorPipe, std::string& output, std::string& errors) {
  // Both pipes are watched together. Reading one to its end first could hang, with the child
  // blocked on the other pipe once that is full.
  pollfd pipes[2] = {{outputPipe, POLLIN, 0}, {errorPipe, POLLIN, 0}};
  std::string* targets[2] = {&output, &errors};
  int open = 2;
  while (open > 0) {
    if (::poll(pipes, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // A closed pipe may report only a hangup without POLLIN, so any event leads to a read, which
      // then returns 0.
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(pipes[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        targets[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(pipes[i].fd);
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
        pipes[i].fd = -1;
        --open;
      }
    }
  }
}

std::string readAndRemove(const std::string& path) {
  board::Bytes bytes = board::readHostFile(path);
  std::filesystem::remove(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

ChildResult runChild(const std::vector<std::string>& command,
                     const std::map<std::string, std::string>& environment, OutputTarget target,
                     const std::string& directory) {
  std::vector<std::string> argv = command;
  std::vector<std::string> envp = environmentWith(environment);
  std::vector<char*> argPointers = pointers(argv);
  std::vector<char*> envPointers = pointers(envp);
  // `directory` has to be an absolute path: the child changes into it before it opens these two
  // files, and a relative path would then be looked up inside itself.
  const std::string outputFile = directory + "/child-output";
  const std::string errorFile = directory + "/child-errors";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  int pipeEnds[2] = {-1, -1};
  switch (target) {
    case OutputTarget::kFile:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
      break;
    case OutputTarget::kFullDisk:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
      break;
    case OutputTarget::kClosedPipe:
      if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
      ::close(pipeEnds[0]);  // nobody will read
      // The copy made by dup2 doesn't carry O_CLOEXEC, so standard output stays open in the
      // program while the original pipe ends close.
      posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
      break;
    case OutputTarget::kNoDescriptor:
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
      break;
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  // An ignored signal stays ignored across exec. If this process ignores SIGPIPE, the child would
  // otherwise see EPIPE and never be ended by the signal.
  sigfillset(&defaults);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Without these flags the two signal sets above would have no effect.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, argPointers.data(),
                                  envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  // posix_spawn returns the error number itself and doesn't promise to set errno.
  if (spawned != 0)
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawned));
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + argv[0]);
  }
  ChildResult result;
  // Only one of the two conditions can hold, so either the exit code stays -1 or the signal stays
  // 0.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (target == OutputTarget::kFile) result.output = readAndRemove(outputFile);
  result.errors = readAndRemove(errorFile);
  return result;
}

ProcessRun runProcess(const std::vector<std::string>& command,
                      const std::vector<std::string>& environment, const std::string& directory,
                      std::optional<HostUser> as) {
  std::vector<std::string> arguments = command;
  std::vector<std::string> variables = environment;
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(variables);
  int output[2];
  int errors[2];
  // The exit code starts at -1 and is returned unchanged when a pipe or the fork fails.
  ProcessRun run;
  if (::pipe2(output, O_CLOEXEC) != 0) return run;
  if (::pipe2(errors, O_CLOEXEC) != 0) {
    ::close(output[0]);
    ::close(output[1]);
    return run;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // From here to execve the child leaves only through _exit, which doesn't flush output buffers
    // copied from the parent. Code 126 means the setup failed, 127 that the program couldn't be
    // started.
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, 0) < 0 || ::dup2(output[1], 1) < 0 ||
        ::dup2(errors[1], 2) < 0 || ::chdir(directory.c_str()) != 0) {
      ::_exit(126);
    }
    // The order matters: groups go first and the user last, since a process that has given up root
    // may no longer change its groups. Setting real, effective and saved ids leaves no way back.
    if (as && (::setgroups(0, nullptr) != 0 || ::setresgid(as->group, as->group, as->group) != 0 ||
               ::setresuid(as->user, as->user, as->user) != 0)) {
      ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(output[1]);
  ::close(errors[1]);
  if (child < 0) {
    ::close(output[0]);
    ::close(errors[0]);
    return run;
  }
  // Draining comes before waiting, because a child with more output than a pipe holds would never
  // exit. The reads end only when no process has the write ends open, which is why the parent
  // closed its own copies.
  drain(output[0], errors[0], run.output, run.errors);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

// True only if the program also exits with 0. execve doesn't search PATH, so the command must
// begin with a path; the variable is there for the program's own lookups.
bool programRuns(const std::vector<std::string>& command) {
  const char* path = std::getenv("PATH");
  return runProcess(command, {std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin")},
                    "/")
             .exitCode == 0;
}

void giveTreeTo(const std::string& directory, HostUser user) {
  namespace fs = std::filesystem;
  (void)::lchown(directory.c_str(), user.user, user.group);
  // This replaces the mode with 0755 on the top directory only; entries below keep theirs.
  fs::permissions(directory, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  // The iterator doesn't return the top directory, which was therefore handed over separately.
  // lchown changes a symbolic link itself and not its target.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory))
    (void)::lchown(entry.path().c_str(), user.user, user.group);
}

// runProcess adds nothing to its environment, so PATH has to be in this list too.
std::vector<std::string> boardVariables(const std::string& root) {
  return {"VOZIZA_DRIVE_C=" + root, "QUARN=C:\\QUARN", "VOZIZA_TODAY=07-14-93",
          "PATH=/usr/bin:/bin"};
}

}  // namespace voziza::testing
