// A real terminal for tests: a detached tmux session (80 x 25 unless told
// otherwise) that runs a command, takes keys and shows what is on its
// screen.
#pragma once

#include <chrono>
#include <map>
#include <string>

namespace voziza::testing {

class TmuxSession {
 public:
  // Starts `command` (run by the shell) in a new session with these
  // variables set, TERM included.
  TmuxSession(const std::string& command, const std::map<std::string, std::string>& environment,
              int width = 80, int height = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool available();

  // tmux key names: "F1", "Enter", "Escape", "Tab", "Up", or literal text.
  void sendKeys(const std::string& keys);
  void sendText(const std::string& text);
  // Gives the terminal a new size, as a sysop's window manager does.
  void resize(int width, int height);
  // The screen's text, a line per row.
  std::string capture() const;
  // Waits until the screen shows the text; false after the timeout.
  bool waitFor(const std::string& text,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;
  // Waits until the command has ended; its exit code, or -1 after the timeout.
  int waitForExit(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;

 private:
  std::string name_;
  std::string exitFile_;
};

}  // namespace voziza::testing
