// A repair as a plan: what was found, which way the repair goes, and the
// file operations that take the data directory there, in order. The plan is
// made before anything changes, so that a dry run can show it whole and a
// state that fits no interrupted pack is refused with nothing changed.
//
// Every plan is ordered so that a repair that is itself interrupted (a
// crash, a full disk) leaves a state from which the next run of the repair
// program goes on the same way: the backup whose presence decides "back"
// is the last file given back its name, and the journal or ZPOLD.DAT that
// marks the work goes last of all.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pack/list/list_description.h"
#include "pack/list/list_loop.h"
#include "store/mail_index_undo.h"

namespace voziza::repair {

struct RepairStep {
  enum class Kind {
    kDelete,          // name
    kRename,          // name to target
    kFlushDirectory,  // the data directory's entries to disk
    kWriteList,       // the new list `name` written anew from ZPOLD.DAT
    kFlushFile,       // the file's data to disk
    kPutBack,         // the old bytes and length of the mail index `name`
  };
  Kind kind;
  std::string name;
  std::string target;
  const ListDescription* list = nullptr;         // for kWriteList
  std::shared_ptr<const ListLoop> loop;          // for kWriteList: ZPOLD.DAT read as that list
  std::shared_ptr<const OldMailIndex> oldIndex;  // for kPutBack

  // The step as a line of the report ("rename USER.REP to ZPUSER.DAT").
  std::string text() const;
};

struct RepairPlan {
  std::vector<std::string> findings;  // what is on disk, a line each
  std::string way;                    // which way the repair goes, and why
  std::vector<RepairStep> steps;
  std::string outcome;  // the state the directory is in afterwards
  // A list pack's repair: the list it gives back or finishes (ZPMBASE.DAT).
  std::string listRepaired;

  bool changesNothing() const { return steps.empty(); }

  void remove(const std::string& name) {
    steps.push_back({RepairStep::Kind::kDelete, name, {}, nullptr, {}, {}});
  }
  void rename(const std::string& from, const std::string& to) {
    steps.push_back({RepairStep::Kind::kRename, from, to, nullptr, {}, {}});
  }
  void flushDirectory() {
    steps.push_back({RepairStep::Kind::kFlushDirectory, {}, {}, nullptr, {}, {}});
  }
  void flushFile(const std::string& name) {
    steps.push_back({RepairStep::Kind::kFlushFile, name, {}, nullptr, {}, {}});
  }
  void writeList(const ListDescription& list, std::shared_ptr<const ListLoop> loop) {
    steps.push_back(
        {RepairStep::Kind::kWriteList, std::string(list.fileName), {}, &list, std::move(loop), {}});
  }
  void putBack(const std::string& name, const OldMailIndex& old) {
    steps.push_back({RepairStep::Kind::kPutBack,
                     name,
                     {},
                     nullptr,
                     {},
                     std::make_shared<const OldMailIndex>(old)});
  }
};

// What fits no state that a pack can leave: the repair program changes
// nothing and says why.
struct Refusal {
  std::string reason;
};

}  // namespace voziza::repair
