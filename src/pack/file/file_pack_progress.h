// The progress of a file base pack (the convention of pack/progress.h).
//
// The main screen shows it in one panel ("File: ", "File Name: ",
// "Status: ") written over what the progress area holds, and in the totals
// panel (its current file base and entry count): file_pack_panels.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "pack/file/file_entry_decision.h"
#include "pack/progress.h"

namespace voziza {

class FilePackProgress {
 public:
  // The steps of one base, in their order.
  enum class Step {
    kCheckingFreeSpace,
    kBackingUp,  // ZPFILES.n renamed to FILES.REP
    kReading,    // the plan's word on every entry of FILES.REP
    kSorting,    // the status is blanked
    kWriting,    // the new ZPFILESN.n
    kDeletingBackups,
  };

  virtual ~FilePackProgress() = default;

  // The pack of this base begins (a run over every base packs one after
  // the other).
  virtual void baseBegins(unsigned base) = 0;
  // A step begins (the first of a base draws the panel's labels).
  virtual void stepBegins(Step step) = 0;
  // The entries of FILES.REP, behind "Of: ", once the backup is open; the
  // totals start counting kept entries from 0.
  virtual void totalIs(std::uint16_t total) = 0;
  // Reading: what the plan says of entry `record` of FILES.REP follows.
  virtual void entryRead(std::uint32_t record) = 0;
  // Reading: the name of a live entry, which K looks for on disk.
  virtual void entryNamed(std::string_view shortName) = 0;
  // Reading: what the pack does with the entry, and the entries kept so far.
  virtual void entryDecided(FileEntryDecision decision, std::uint32_t entriesKept) = 0;
  // Writing: record `newRecord` of the new file is read from FILES.REP next.
  virtual void newRecordBegins(std::uint32_t newRecord) = 0;
  // Writing: the entry read for it (its bytes as they are written next), of
  // which a panel shows the short name. An observer that shows nothing
  // costs the pack nothing here.
  virtual void newRecordNamed(const std::uint8_t* entry) = 0;
  // Every base of the run is done: the progress area is cleared.
  virtual void finished() = 0;
};

// Nothing shown.
class SilentFilePackProgress final : public FilePackProgress {
 public:
  void baseBegins(unsigned) override {}
  void stepBegins(Step) override {}
  void totalIs(std::uint16_t) override {}
  void entryRead(std::uint32_t) override {}
  void entryNamed(std::string_view) override {}
  void entryDecided(FileEntryDecision, std::uint32_t) override {}
  void newRecordBegins(std::uint32_t) override {}
  void newRecordNamed(const std::uint8_t*) override {}
  void finished() override {}
};

}  // namespace voziza
