// How a pack stops before its first change, as a value.
//
// The checks of a pack decide whether it can go on; what a stop looks like
// to the sysop (its console lines, the key wait of an interactive run, the
// journal it keeps or deletes, the exit code) is the program frame's
// business (frame/stop_report.h), and voziza-check tells one stop from
// another by its kind. For now a check throws the stop as PackStopped, which
// the frame catches around every pack.
#pragma once

#include <cstdint>
#include <string>

namespace voziza {

struct Stop {
  enum class Kind {
    // The free space of the data directory's disk is less than the pack
    // needs: `bytesNeeded`, for `what` ("the user base", "this message
    // base", "this file base").
    kNotEnoughSpace,
    // A data file of the base is missing: `file` ("ZPINDEX.3"). The pack's
    // stage-1 journal stays, so that the repair program runs first.
    kMissingFile,
    // A check before change found a file that the pack would fail on half
    // way: `problem` names the file (and the record) and the reason, as in
    // "ZPFILES.3 is 1050 bytes long, too short for its 10 records".
    kRefused,
    // The base that one base's pack was asked for has none of its files:
    // `base` of the message bases or of the file bases.
    kNoSuchBase,
  };
  enum class BaseList { kMessageBases, kFileBases };

  Kind kind = Kind::kRefused;
  std::int64_t bytesNeeded = 0;
  std::string what;
  std::string file;
  std::string problem;
  BaseList baseList = BaseList::kMessageBases;
  unsigned base = 0;

  static Stop notEnoughSpace(std::int64_t bytesNeeded, std::string what);
  static Stop missingFile(std::string file);
  static Stop refused(std::string problem);
  static Stop noSuchBase(BaseList list, unsigned base);

  // Whether the journal that the pack wrote before the stop stays: only the
  // board's own missing-file stop keeps it. Every other stop changed nothing
  // and leaves none.
  bool keepsJournal() const { return kind == Kind::kMissingFile; }
};

// A stop on its way to the program frame.
struct PackStopped {
  Stop stop;
};

// Ends the pack with this stop.
[[noreturn]] void stopPack(Stop stop);

}  // namespace voziza
