#include "repair/list_pack_repair.h"

#include <algorithm>
#include <vector>

#include "pack/list/list_packers.h"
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
  OldList old;
  NewList newList = NewList::kForeign;
  std::optional<std::size_t> done;
  std::string misfit;  // why it does not fit, when it does not

  bool fits() const { return misfit.empty(); }
  bool unfinished() const { return newList == NewList::kAbsent || newList == NewList::kPartial; }
};

bool allZero(const std::uint8_t* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0; });
}

// Whether records 1 to k of the file are the first k records of the new list.
bool holdsFirstRecords(RecordFile& oldList, const ListDescription& list, RecordFile& file,
                       std::uint16_t count, std::uint64_t k) {
  RecordBuffer expected;
  RecordBuffer actual;
  std::uint64_t n = 0;
  for (unsigned i = 1; i <= count && n < k; ++i) {
    if (!list.rewriteIfLive(oldList, i, expected)) continue;
    ++n;
    file.readRecord(n, list.recordSize, actual);
    if (!std::equal(expected.bytes.begin(), expected.bytes.begin() + list.recordSize,
                    actual.bytes.begin()))
      return false;
  }
  return n == k;
}

// What the file holds, ZPOLD.DAT taken as this list.
NewList classifyContents(RecordFile& oldList, const Candidate& candidate, RecordFile& file) {
  const ListDescription& list = *candidate.list;
  const std::uint64_t size = file.size();
  if (size == 0) return NewList::kPartial;
  const std::uint16_t newCount = candidate.old.newCount;
  if (size < 2) return NewList::kForeign;
  // The count goes in last, once every record is written.
  if (size == recordFileLength(newCount, list.recordSize) && file.readRecordCount() == newCount) {
    RecordBuffer head;
    if (newCount > 0) file.readRecord(0, list.recordSize, head);
    if (allZero(head.bytes.data() + 2, newCount > 0 ? list.recordSize - 2 : 0) &&
        holdsFirstRecords(oldList, list, file, candidate.old.count, newCount))
      return NewList::kComplete;
  }
  if (size % list.recordSize != 0) return NewList::kForeign;
  const std::uint64_t written = size / list.recordSize - 1;
  if (written > newCount) return NewList::kForeign;
  RecordBuffer head;
  file.readRecord(0, list.recordSize, head);
  if (!allZero(head.bytes.data(), list.recordSize)) return NewList::kForeign;
  if (!holdsFirstRecords(oldList, list, file, candidate.old.count, written))
    return NewList::kForeign;
  return NewList::kPartial;
}

// What the file under the list's own name is, ZPOLD.DAT taken as this list.
NewList classifyNewList(DataDirectory& directory, RecordFile& oldList, const Candidate& candidate) {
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
  const std::uint64_t size = oldList.size();
  const std::uint16_t count = size < 2 ? 0 : oldList.readRecordCount();
  if (size < 2 || count > kMostRecords || isShorterThanItsCount(size, count, list.recordSize)) {
    oldList.close();
    candidate.misfit = std::string(kOldListName) + " is no " + name + " of " +
                       numberText(static_cast<std::int64_t>(size)) + " bytes";
    return candidate;
  }
  candidate.old = readOldList(oldList, list, count);
  candidate.newList = classifyNewList(directory, oldList, candidate);
  oldList.close();
  if (candidate.newList == NewList::kForeign) {
    candidate.misfit = name + " is neither the old list nor a new one made from it";
    return candidate;
  }
  candidate.done = stepsDone(directory, candidate.old.steps);
  if (!candidate.done) {
    candidate.misfit = "the " + std::string(list.itemKind) +
                       " data files fit no point of the renumbering of " + name;
  }
  return candidate;
}

std::string stepsFinding(const Candidate& candidate) {
  const std::size_t total = candidate.old.steps.size();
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
    plan.writeList(*candidate.list);
    plan.flushDirectory();
  }
  const auto& steps = candidate.old.steps;
  for (std::size_t i = *candidate.done; i < steps.size(); ++i) {
    if (steps[i].erase) {
      plan.remove(steps[i].name);
    } else {
      plan.rename(steps[i].name, steps[i].target);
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
const Candidate& choose(const std::vector<Candidate>& candidates, RepairPlan& plan) {
  std::vector<const Candidate*> fitting;
  std::vector<const Candidate*> unfinished;
  std::string misfits;
  for (const Candidate& candidate : candidates) {
    if (!candidate.fits()) {
      misfits += (misfits.empty() ? "" : "; ") + candidate.misfit;
      continue;
    }
    fitting.push_back(&candidate);
    if (candidate.unfinished()) unfinished.push_back(&candidate);
  }
  if (fitting.empty()) {
    throw Refusal{std::string(kOldListName) + " fits no interrupted list pack: " + misfits};
  }
  if (fitting.size() == 1) return *fitting[0];
  if (unfinished.size() == 1) return *unfinished[0];
  // Several complete new lists with nothing left to do all mean one thing:
  // the pack had finished but for deleting ZPOLD.DAT. Each is flushed.
  bool allFinished = unfinished.empty();
  for (const Candidate* candidate : fitting)
    allFinished = allFinished && *candidate->done == candidate->old.steps.size();
  if (allFinished) {
    for (std::size_t i = 1; i < fitting.size(); ++i)
      plan.flushFile(std::string(fitting[i]->list->fileName));
    return *fitting[0];
  }
  std::vector<std::string> names;
  for (const Candidate* candidate : fitting)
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
  plan.findings.push_back(std::string(kOldListName) + " holds the old " + name + " of " +
                          numberText(chosen.old.count) + " records, " +
                          numberText(chosen.old.newCount) + " of them live.");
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
