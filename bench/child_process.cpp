/*
 * Starts a program with posix_spawn(), waits for it, and builds a ChildRun from the wait status
 * and the usage that wait4() fills in. The clock covers the spawn and the wait, but not the
 * preparation of arguments and redirections. A failed spawn or wait throws, while a program that
 * ends badly is told by exitCode alone.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace voziza::bench {
namespace {

// The pointers lead into `texts`, which must stay alive and unchanged until the spawn; the null at
// the end marks where the array stops.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts)
    result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& errorFile) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  std::vector<char*> argPointers = pointers(argv);
  std::vector<char*> envPointers = pointers(envp);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string errors = errorFile.empty() ? "/dev/null" : errorFile;
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn() returns its error number, so the message is made from that and not from errno.
  if (spawned != 0) {
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
  }
  int status = 0;
  rusage usage{};
  // A signal to this process can interrupt the wait while the child still runs, so EINTR waits
  // again.
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + program);
  }
  const auto end = std::chrono::steady_clock::now();

  ChildRun run;
  // A child that calls exit(3) gives 3; one killed by a signal gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.seconds = std::chrono::duration<double>(end - start).count();
  run.peakResidentKb = usage.ru_maxrss;
  auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return run;
}

}  // namespace voziza::bench
