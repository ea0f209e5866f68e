/*
 * Runs a command on a private tmux server and drives it from outside through tmux client calls
 * made by the shell. The constructor starts the session, the send and resize methods act on it,
 * and capture() reads back its screen, which waitFor() polls. The exit code takes another path:
 * the session's shell writes it to a temporary file that waitForExit() polls. All of these find
 * their session through name_, fixed at construction.
 */
#include "tmux_session.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace voziza::testing {
namespace {

// A single quote cannot be escaped inside single quotes, so each one closes the string, adds \'
// and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The exit status is dropped, so a command that fails without output reads the same as an empty
// screen.
std::string runAndRead(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer;
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), got);
  ::pclose(pipe);
  return output;
}

}  // namespace

bool TmuxSession::available() {
  return std::system("tmux -V > /dev/null 2>&1") == 0;
}

TmuxSession::TmuxSession(const std::string& command,
                         const std::map<std::string, std::string>& environment, int width,
                         int height) {
  static std::atomic<int> sessions{0};
  // The process id keeps test processes running at once apart, the counter the sessions within one
  // process.
  name_ = "voziza-test-" + std::to_string(::getpid()) + "-" + std::to_string(sessions++);
  exitFile_ = (std::filesystem::temp_directory_path() / (name_ + ".exit")).string();
  // A file left under a reused process id would make waitForExit() report an old code at once.
  std::filesystem::remove(exitFile_);
  std::string exports;
  for (const auto& [variable, value] : environment)
    exports += variable + "=" + shellQuoted(value) + " ";
  // The shell stays after the command, so that the screen it leaves can be read.
  std::string script =
      "env " + exports + command + "; echo $? > " + shellQuoted(exitFile_) + "; sleep 600";
  // Quoting the whole script keeps $? for the session's shell; the shell that starts tmux would
  // otherwise expand it too early.
  std::string start = "tmux -L " + name_ + " -f /dev/null new-session -d -s " + name_ + " -x " +
                      std::to_string(width) + " -y " + std::to_string(height) + " " +
                      shellQuoted(script);
  if (std::system(start.c_str()) != 0) throw std::runtime_error("cannot start tmux");
}

TmuxSession::~TmuxSession() {
  std::string kill = "tmux -L " + name_ + " kill-server > /dev/null 2>&1";
  // The server may have ended already; nothing is left to do then.
  [[maybe_unused]] int ended = std::system(kill.c_str());
  std::filesystem::remove(exitFile_);
}

void TmuxSession::sendKeys(const std::string& keys) {
  std::string command = "tmux -L " + name_ + " send-keys -t " + name_ + " " + keys;
  if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot send keys to tmux");
}

// With -l tmux types the characters as they are, so "Enter" arrives as five letters and not as the
// key.
void TmuxSession::sendText(const std::string& text) {
  std::string command = "tmux -L " + name_ + " send-keys -l -t " + name_ + " " + shellQuoted(text);
  if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot send text to tmux");
}

void TmuxSession::resize(int width, int height) {
  std::string command = "tmux -L " + name_ + " resize-window -t " + name_ + " -x " +
                        std::to_string(width) + " -y " + std::to_string(height);
  (void)std::system(command.c_str());
}

std::string TmuxSession::capture() const {
  return runAndRead("tmux -L " + name_ + " capture-pane -p -t " + name_);
}

// The text must lie within one row, since capture() puts a line break between rows. A zero timeout
// returns false without looking.
bool TmuxSession::waitFor(const std::string& text, std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (capture().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // Opened anew each round: the file may be missing, or created but still empty, and then no
    // number is read and the wait goes on.
    std::ifstream in(exitFile_);
    int code = -1;
    if (in >> code) return code;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

}  // namespace voziza::testing
