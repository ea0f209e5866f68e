#include "repair/list_pack_repair.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "pack/list/list_description.h"
#include "pack/list/list_loop.h"
#include "pack/list/list_pack_check.h"
#include "platform/kit_text.h"
#include "repair/base_pack_repair.h"
#include "repair/list_progress.h"
#include "store/board_files.h"

namespace voziza::repair {
namespace {

const ListDescription* const kLists[] = {&bulletinList(), &doorList(), &fileBaseList(),
                                         &messageBaseList()};

enum class NewList { kAbsent, kPartial, kComplete, kForeign };

// One of the four lists as what ZPOLD.DAT might have been.
struct Candidate {
  const ListDescription* list = nullptr;
  std::shared_ptr<const ListLoop> loop;  // ZPOLD.DAT read as this list
  std::vector<BaseFileOperation> operations;
  NewList newList = NewList::kForeign;
  std::uint64_t recordsHeld = 0;  // the first records of the new list that its file holds
  std::optional<std::size_t> done;
  std::string misfit;  // why it does not fit, when it does not

  bool fits() const { return misfit.empty(); }
  bool unfinished() const { return newList == NewList::kAbsent || newList == NewList::kPartial; }
  bool finished() const { return newList == NewList::kComplete && *done == operations.size(); }
  // How much of the pack's work the files show, ZPOLD.DAT taken as this
  // list: records of its new list in place, base files moved or erased.
  std::uint64_t trace() const { return recordsHeld + *done; }
};

bool allZero(const std::uint8_t* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0; });
}

// Whether records 1 to k of the file are the first k records of the new list.
bool holdsFirstRecords(RecordFile& oldList, const Candidate& candidate, RecordFile& file,
                       std::uint64_t k) {
  const ListDescription& list = *candidate.list;
  RecordBuffer expected;
  RecordBuffer actual;
  for (std::uint64_t n = 1; n <= k; ++n) {
    list.rewrite(oldList, candidate.loop->live[n - 1], expected);
    file.readRecord(n, list.recordSize, actual);
    if (!std::equal(expected.bytes.begin(), expected.bytes.begin() + list.recordSize,
                    actual.bytes.begin()))
      return false;
  }
  return true;
}

// What the file holds, ZPOLD.DAT taken as this list; sets how many of the
// new list's records it holds.
NewList classifyContents(RecordFile& oldList, Candidate& candidate, RecordFile& file) {
  const ListDescription& list = *candidate.list;
  const std::uint64_t size = file.size();
  if (size == 0) return NewList::kPartial;
  const std::uint16_t newCount = candidate.loop->newCount();
  if (size < 2) return NewList::kForeign;
  // The count goes in last, once every record is written.
  if (size == recordFileLength(newCount, list.recordSize) && file.readRecordCount() == newCount) {
    RecordBuffer head;
    if (newCount > 0) file.readRecord(0, list.recordSize, head);
    if (allZero(head.bytes.data() + 2, newCount > 0 ? list.recordSize - 2 : 0) &&
        holdsFirstRecords(oldList, candidate, file, newCount)) {
      candidate.recordsHeld = newCount;
      return NewList::kComplete;
    }
  }
  if (size % list.recordSize != 0) return NewList::kForeign;
  const std::uint64_t written = size / list.recordSize - 1;
  if (written > newCount) return NewList::kForeign;
  RecordBuffer head;
  file.readRecord(0, list.recordSize, head);
  if (!allZero(head.bytes.data(), list.recordSize)) return NewList::kForeign;
  if (!holdsFirstRecords(oldList, candidate, file, written)) return NewList::kForeign;
  candidate.recordsHeld = written;
  return NewList::kPartial;
}

// What the file under the list's own name is, ZPOLD.DAT taken as this list.
NewList classifyNewList(DataDirectory& directory, RecordFile& oldList, Candidate& candidate) {
  const std::string name(candidate.list->fileName);
  EntryKind kind = directory.kindOf(name);
  if (kind == EntryKind::kNone) return NewList::kAbsent;
  if (kind == EntryKind::kDirectory) return NewList::kForeign;
  RecordFile file = RecordFile::open(directory.files(), directory.path(name), OpenMode::kReadOnly);
  NewList state = classifyContents(oldList, candidate, file);
  file.close();
  return state;
}

Candidate examine(DataDirectory& directory, const ListDescription& list) {
  Candidate candidate;
  candidate.list = &list;
  const std::string name(list.fileName);
  RecordFile oldList =
      RecordFile::open(directory.files(), directory.path(kOldListName), OpenMode::kReadOnly);
  // ZPOLD.DAT must be a list that the pack could have packed.
  const ListCount count = checkListCount(list, oldList);
  if (count.stop) {
    const std::uint64_t size = oldList.size();
    oldList.close();
    candidate.misfit = std::string(kOldListName) + " is no " + name + " of " +
                       numberText(static_cast<std::int64_t>(size)) + " bytes";
    return candidate;
  }
  candidate.loop = std::make_shared<const ListLoop>(planListLoop(oldList, list, count.count));
  candidate.newList = classifyNewList(directory, oldList, candidate);
  oldList.close();
  if (candidate.newList == NewList::kForeign) {
    candidate.misfit = name + " is neither the old list nor a new one made from it";
    return candidate;
  }
  candidate.operations = fileOperationsOf(*candidate.loop, list);
  candidate.done = operationsDone(directory, candidate.operations);
  if (!candidate.done) {
    candidate.misfit = "the " + std::string(list.itemKind) +
                       " data files fit no point of the renumbering of " + name;
  }
  return candidate;
}

std::string stepsFinding(const Candidate& candidate) {
  const std::size_t total = candidate.operations.size();
  if (total == 0) return "The pack moves and erases no base data file.";
  return numberText(static_cast<std::int64_t>(*candidate.done)) + " of the " +
         numberText(static_cast<std::int64_t>(total)) +
         " renames and deletions of base data files were done.";
}

void goForward(const Candidate& candidate, RepairPlan& plan) {
  const std::string name(candidate.list->fileName);
  if (*candidate.done > 0) {
    plan.way =
        "A base data file was erased already, so the old numbering cannot come back: "
        "going forward, finishing the pack from the old list.";
  } else {
    plan.way = "The new " + name + " is complete: going forward.";
  }
  if (candidate.newList == NewList::kComplete) {
    plan.flushFile(name);
  } else {
    plan.writeList(*candidate.list, candidate.loop);
    plan.flushDirectory();
  }
  const std::vector<BaseFileOperation>& operations = candidate.operations;
  for (std::size_t i = *candidate.done; i < operations.size(); ++i) {
    if (operations[i].erase) {
      plan.remove(operations[i].name);
    } else {
      plan.rename(operations[i].name, operations[i].target);
    }
  }
  plan.flushDirectory();
  plan.remove(kOldListName);
  plan.flushDirectory();
  plan.outcome = name + " is packed" +
                 (candidate.list->baseFileWords.empty()
                      ? "."
                      : " and the data files of its " + std::string(candidate.list->itemKind) +
                            "s renumbered.");
}

void goBack(const Candidate& candidate, RepairPlan& plan) {
  const std::string name(candidate.list->fileName);
  plan.way =
      "No base data file was moved or erased and the new list is not complete: going "
      "back to the old list.";
  if (candidate.newList == NewList::kPartial) plan.remove(name);
  plan.rename(kOldListName, name);
  plan.flushDirectory();
  plan.outcome = name + " is as it was before the pack.";
}

// The one candidate to repair, or a refusal.
//
// Where ZPOLD.DAT fits several lists, the files tell which pack ran: the one
// whose list file holds the first records of its new list, or whose base
// files were moved or erased as its loop does. Only when no candidate shows
// such a trace, or more than one does, is it a tie. A tie where every
// candidate finished (complete new lists, nothing left to do) means one
// thing: the pack had finished but for deleting ZPOLD.DAT; each is flushed.
// A tie without a trace where only one candidate is unfinished goes that one's
// way, which gives ZPOLD.DAT its name back: no bytes are lost whichever list
// it was, since the others' files stay as they are.
const Candidate& choose(const std::vector<Candidate>& candidates, RepairPlan& plan) {
  std::vector<const Candidate*> fitting;
  std::string misfits;
  for (const Candidate& candidate : candidates) {
    if (candidate.fits()) {
      fitting.push_back(&candidate);
    } else {
      misfits += (misfits.empty() ? "" : "; ") + candidate.misfit;
    }
  }
  if (fitting.empty()) {
    throw Refusal{std::string(kOldListName) + " fits no interrupted list pack: " + misfits};
  }
  std::vector<const Candidate*> traced;
  for (const Candidate* candidate : fitting) {
    if (candidate->trace() > 0) traced.push_back(candidate);
  }
  const std::vector<const Candidate*>& pool = traced.empty() ? fitting : traced;
  if (pool.size() == 1) return *pool[0];
  if (std::all_of(pool.begin(), pool.end(), [](const Candidate* c) { return c->finished(); })) {
    for (std::size_t i = 1; i < pool.size(); ++i)
      plan.flushFile(std::string(pool[i]->list->fileName));
    return *pool[0];
  }
  if (traced.empty()) {
    std::vector<const Candidate*> unfinished;
    for (const Candidate* candidate : pool) {
      if (candidate->unfinished()) unfinished.push_back(candidate);
    }
    if (unfinished.size() == 1) return *unfinished[0];
  }
  std::vector<std::string> names;
  for (const Candidate* candidate : pool)
    names.push_back(std::string(candidate->list->fileName));
  throw Refusal{std::string(kOldListName) + " could be the old list of " + listed(names) +
                "; say which with --list"};
}

}  // namespace

const ListDescription* listNamed(const std::string& fileName) {
  for (const ListDescription* list : kLists) {
    if (upperCase(fileName) == list->fileName) return list;
  }
  return nullptr;
}

RepairPlan planListPackRepair(DataDirectory& directory,
                              const std::optional<std::string>& listName) {
  if (directory.kindOf(kOldListName) != EntryKind::kFile) {
    throw Refusal{std::string(kOldListName) + " is a directory, which no list pack leaves"};
  }
  std::vector<Candidate> candidates;
  if (listName) {
    const ListDescription* list = listNamed(*listName);
    if (list == nullptr) throw Refusal{*listName + " is none of the board's four lists"};
    candidates.push_back(examine(directory, *list));
  } else {
    for (const ListDescription* list : kLists)
      candidates.push_back(examine(directory, *list));
  }
  RepairPlan plan;
  const Candidate& chosen = choose(candidates, plan);
  const std::string name(chosen.list->fileName);
  plan.listRepaired = name;
  plan.findings.push_back(std::string(kOldListName) + " holds the old " + name + " of " +
                          numberText(chosen.loop->count) + " records, " +
                          numberText(chosen.loop->newCount()) + " of them live.");
  switch (chosen.newList) {
    case NewList::kAbsent:
      plan.findings.push_back(name + " does not exist.");
      break;
    case NewList::kPartial:
      plan.findings.push_back(name + " is a new list that was not finished.");
      break;
    default:
      plan.findings.push_back(name + " is the complete new list.");
      break;
  }
  plan.findings.push_back(stepsFinding(chosen));
  // choose() may have planned flushes of other complete candidates: they
  // go first, before ZPOLD.DAT can be deleted.
  std::vector<RepairStep> flushesOfOthers = std::move(plan.steps);
  plan.steps.clear();
  if (*chosen.done > 0 || chosen.newList == NewList::kComplete) {
    goForward(chosen, plan);
  } else {
    goBack(chosen, plan);
  }
  plan.steps.insert(plan.steps.begin(), flushesOfOthers.begin(), flushesOfOthers.end());
  return plan;
}

}  // namespace voziza::repair
