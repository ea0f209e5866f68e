// The packers' own code, run on a board without changing it.
//
// A pack's checks before change stop it with a value (pack/stop.h), and
// voziza's start-up ends the run by exception. Here they run with a scratch
// screen, a console whose lines are kept, a keyboard that answers nothing and
// settings of their own, so that the planner can ask them and tell where a
// pack would stop, by the stop's kind, and with the lines voziza writes there
// (the frame's own report of the stop). Nothing is ever waited for: the
// settings are those of a command-line run. The file system must be
// read-only; the checks only read, and a refusal deletes no journal it did
// not write (journalActive stays 0 here).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/plan.h"
#include "pack/pack_context.h"
#include "pack/stop.h"
#include "platform/buffered_console.h"
#include "platform/null_keyboard.h"
#include "platform/screen.h"

namespace voziza {

class PackSandbox {
 public:
  explicit PackSandbox(Platform& platform);
  PackSandbox(const PackSandbox&) = delete;
  PackSandbox& operator=(const PackSandbox&) = delete;

  Platform& platform() { return platform_; }
  Settings& settings() { return settings_; }
  PackContext& context() { return context_; }

  // Runs a step of voziza's: nothing when it goes through, else where the run
  // would stop there. `afterJournal`: the pack has written its stage-1
  // journal before this step, so a fatal error leaves it behind.
  std::optional<PackStop> run(const std::string& where, bool afterJournal,
                              const std::function<void(PackContext&)>& step);
  // Where the run would stop with this stop: the lines voziza writes for it
  // (the frame's own report of the stop), its exit code and its journal.
  PackStop stopped(const std::string& where, const Stop& stop);

 private:
  class NoTotals final : public TotalsPanel {
   public:
    void showTotals() override {}
  };
  std::vector<std::string> consoleLines() const;
  PackStop reported(const std::string& where, const Stop& stop);

  Screen screen_;
  NullKeyboard keyboard_;
  BufferedConsole console_;
  Platform platform_;
  Settings settings_;
  NoTotals totals_;
  PackContext context_;
};

}  // namespace voziza
