// The main screen's view of a file base pack: its panel in the progress area
// (columns 3 to 79, rows 18 to 24) and the totals panel.
//
//   column 5, row 19  "Current Operation: ", the step's 24-character text at 24
//   column 5, row 20  "File: ", the record at 11 and two blanks
//   column 20, row 20 "Of: ", the entries of FILES.REP at 24 and three blanks
//   column 5, row 22  "File Name: ", the short name at 16 and 12 blanks while
//                     reading, 8 while writing
//   column 5, row 23  "Status: ", "Ok       ", "Deleted  " or "Not Found" at 13;
//                     nine blanks while sorting
//
// Labels in the label colour, values in the value colour. The labels are
// written over what the area holds at the first step of each base; the area
// is cleared once every base is done. The totals panel shows the base being
// packed (its fileBase) and its kept entries so far (fileEntryCount).
#pragma once

#include "pack/file/file_pack_progress.h"
#include "pack/pack_context.h"

namespace voziza {

class FilePackPanels final : public FilePackProgress {
 public:
  explicit FilePackPanels(PackContext& context) : context_(context) {}

  void baseBegins(unsigned base) override;
  void stepBegins(Step step) override;
  void totalIs(std::uint16_t total) override;
  void entryRead(std::uint32_t record) override;
  void entryNamed(std::string_view shortName) override;
  void entryDecided(FileEntryDecision decision, std::uint32_t entriesKept) override;
  void newRecordBegins(std::uint32_t newRecord) override;
  void newRecordNamed(const std::uint8_t* entry) override;
  void finished() override;

 private:
  PackContext& context_;
};

}  // namespace voziza
