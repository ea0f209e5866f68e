/*
 * Goes through the message bases that the list counts and checks the three files of each. The
 * header records and the presence of the text and index files come first; the checks that compare
 * two files run only when what they rest on could be read. Errors are caught per base, so one
 * unreadable base does not keep the later ones from being checked. What the list pack would do to
 * a base comes from the ListState and only adds to the wording of findings.
 */
#include "check/message_base_check.h"

#include "check/file_base_check.h"
#include "check/record_file_check.h"
#include "check/wording.h"
#include "pack/message/message_checks.h"
#include "pack/message/message_decision.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/mail_index.h"
#include "store/message_files.h"

namespace voziza {
namespace {

struct BaseNames : MessageBaseNames {
  explicit BaseNames(unsigned base) : MessageBaseNames(base), number(numberText(base)) {}
  std::string number;
};

// ZPMSG.n or ZPINDEX.n exists and is a file; its size when it is.
std::optional<std::uint64_t> checkPresent(DataDirectory& data, Findings& findings,
                                          const std::string& name, const std::string& means) {
  // The kind is asked before the size, so a directory gets its own finding. An empty result tells
  // the caller both that there is no length to use and that the finding has been added.
  const EntryKind kind = data.kind(name);
  if (kind == EntryKind::kFile) return data.size(name);
  const bool missing = kind == EntryKind::kNone;
  findings.add(missing ? FindingCode::kFileMissing : FindingCode::kFileIsDirectory, name,
               clauses({missing ? "does not exist" : "is a directory, not a file", means}));
  return std::nullopt;
}

void checkTextRanges(DataDirectory& data, Findings& findings, const BaseNames& names,
                     std::uint16_t count, std::uint64_t textBytes) {
  RecordFile headers = data.open(names.headers);
  std::uint64_t liveTextBytes = 0;
  // The counter is wider than the count: at 65535 messages a 16-bit one would wrap to 0 and the
  // loop would not end.
  for (std::uint32_t i = 1; i <= count; ++i) {
    const MessageHeaderRecord header = readMessageHeader(headers, i);
    if (hasNoText(header)) continue;
    const bool deleted = header.status == "D";
    if (!hasDamagedTextRange(header, textBytes)) {
      // Reached only for a range that passed the damage test. A text from 100 to 350 adds 250
      // bytes; texts that share bytes are each counted in full. The sum has 64 bits because it may
      // exceed what a header can point to.
      if (!deleted) liveTextBytes += static_cast<std::uint64_t>(header.textEnd - header.textStart);
      continue;
    }
    const std::string range = "bytes " + numberText(header.textStart) + " to " +
                              numberText(header.textEnd) + " of " + names.texts + ", which is " +
                              counted(textBytes, "byte") + " long";
    if (deleted) {
      findings.add(FindingCode::kDeletedTextRangeDamaged, names.headers,
                   "message " + numberText(i) + " is deleted and its text range (" + range +
                       ") cannot be read; the pack drops it unread",
                   {i});
    } else {
      findings.add(FindingCode::kTextRangeDamaged, names.headers,
                   "message " + numberText(i) + " has a damaged text range: " + range +
                       "; voziza M refuses to pack message base " + names.number +
                       " while it would keep the message",
                   {i});
    }
  }
  headers.close();
  // Deleted messages and damaged ranges are not in this sum, so the finding speaks of texts that a
  // pack could really have to copy.
  if (liveTextBytes > kMostTextBytes) {
    findings.add(FindingCode::kTextsTooLarge, names.texts,
                 "the texts of its messages come to " + counted(liveTextBytes, "byte") +
                     ", more than their headers can point into; voziza M refuses to pack "
                     "message base " +
                     names.number + " while it would keep them all");
  }
}

void checkMailIndex(DataDirectory& data, Findings& findings, const BaseNames& names,
                    std::uint64_t size, std::uint16_t userCount,
                    std::optional<std::uint16_t> messageCount) {
  // Tested before the file is opened: the loop below reads an entry for each user of the user
  // base, whatever count the index itself gives.
  if (size < mailIndexLength(userCount)) {
    findings.add(FindingCode::kMailIndexShort, names.index,
                 "is " + counted(size, "byte") + " long, too short for the entries of the " +
                     counted(userCount, "user") + " of " + kUserFileName +
                     "; voziza U and M refuse to run on it");
    return;
  }
  RecordFile index = data.open(names.index);
  const std::uint16_t entries = index.readRecordCount();
  // A wrong count does not end the check, since the length test has shown that the entries are
  // there. The finding carries 0, which no user has, as users are numbered from 1.
  if (entries != userCount) {
    findings.add(FindingCode::kMailIndexCountDiffers, names.index,
                 "counts " + counted(entries, "entry") + ", but " + kUserFileName + " has " +
                     counted(userCount, "user") +
                     "; a user or message base pack writes one entry per user",
                 {0});
  }
  if (messageCount) {
    std::vector<std::uint32_t> beyond;
    for (std::uint32_t user = 1; user <= userCount; ++user) {
      // A pointer equal to the message count is still in range: with 40 messages, 40 passes and 41
      // is listed. In an empty base only 0 passes.
      if (readMailPointer(index, user) > *messageCount) beyond.push_back(user);
    }
    if (!beyond.empty()) {
      findings.add(FindingCode::kMailPointersBeyondBase, names.index,
                   "the mail pointers of " + counted(beyond.size(), "user") + " lie beyond the " +
                       counted(*messageCount, "message") + " of " + names.headers +
                       "; voziza M sets them to the base's new message count",
                   beyond);
    }
  }
  index.close();
}

void checkMessageBase(DataDirectory& data, Findings& findings, unsigned base,
                      const std::string& listPack, const UserBaseState& users) {
  const BaseNames names(base);
  const std::string stops =
      "voziza M stops at message base " + names.number + " and leaves its repair journal";
  // The fourth value is true for base 1 alone, the base whose header count checkMessageBases also
  // tests for start-up when the list gives no bases.
  RecordFileRule headerRule{names.headers,
                            kMessageHeaderSize,
                            "message",
                            base == 1,
                            false,
                            clauses({stops, listPack}),
                            "voziza M refuses to pack message base " + names.number};
  const RecordFileState headers = checkRecordFile(data, findings, headerRule);
  const std::optional<std::uint64_t> textBytes =
      checkPresent(data, findings, names.texts, clauses({stops, listPack}));
  const std::optional<std::uint64_t> indexBytes =
      checkPresent(data, findings, names.index,
                   clauses({"voziza U and M stop there and leave their repair journal", listPack}));
  if (headers.readable && textBytes)
    checkTextRanges(data, findings, names, headers.count, *textBytes);
  if (indexBytes && users.userCount) {
    // Without readable headers the message count is withheld, so the index's length and count are
    // still checked but its pointers are not.
    checkMailIndex(data, findings, names, *indexBytes, *users.userCount,
                   headers.readable ? std::optional<std::uint16_t>(headers.count) : std::nullopt);
  }
}

}  // namespace

void checkMessageBases(DataDirectory& data, Findings& findings, const ListState& messageBases,
                       const UserBaseState& users) {
  const unsigned count = messageBases.count ? *messageBases.count : 0;
  // An unread count is treated like 0. No base can be visited then, but the first header file
  // still matters to start-up.
  if (count == 0) {
    checkStartUpCount(data, findings, MessageBaseNames(1).headers);
    return;
  }
  const ListPackTouches touches = listPackTouches(messageBases);
  // Bases above the limit are not visited; checkList has already reported such a count.
  const unsigned checked = count < kMostBases ? count : kMostBases;
  for (unsigned base = 1; base <= checked; ++base) {
    std::string listPack;
    // readable is tested first because the loop is planned only for a readable list; otherwise the
    // flags may have no entry for this base.
    if (messageBases.readable && touches.touched[base - 1]) {
      listPack = touches.erased[base - 1] ? "voziza L must erase it and refuses"
                                          : "voziza L must renumber it and refuses";
    }
    try {
      checkMessageBase(data, findings, base, listPack, users);
    } catch (const RuntimeError& error) {
      findings.add(FindingCode::kFileUnreadable, MessageBaseNames(base).headers,
                   "message base " + numberText(base) + " cannot be read (" + error.detail + ")");
    }
  }
}

}  // namespace voziza
