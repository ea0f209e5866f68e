// Writes the seed corpus of every fuzz target: small boards with work to do
// for each command, a few damaged ones, data directories for vurozuri (each
// command interrupted, leftovers of every kind), and start-up files, records
// and record I/O sequences of the usual shapes. The corpus in the repository is
// this program's output:
//
//   voziza-fuzz-seeds fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/board_records.h"
#include "board/board_writer.h"
#include "fuzz_input.h"
#include "pack_board.h"
#include "repair_board.h"
#include "store/board_files.h"

namespace voziza::fuzz {
namespace {

using board::FileEntry;
using board::MailEntry;
using board::Message;
using board::User;

// Target name -> seed name -> bytes.
using Corpus = std::map<std::string, std::map<std::string, Bytes>>;

// Takes the characters only; no zero byte is added at the end.
Bytes textBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A chunk holds the entry's index in the pack fuzzers' table, not its name. Such chunks fit only
// the pack targets until asRepairChunks translates them.
Chunk file(const std::string& name, const Bytes& bytes, EntryForm form = EntryForm::kFile) {
  return Chunk{packEntryIndex(name), form, bytes};
}

// Six users out of alphabetical order and in mixed case, one of them marked "D", with last calls
// from "00-00-00" to August 1993. Other seeds depend on this list: the mail indexes have one entry
// for each user, and addLayoutSeeds takes the second.
std::vector<User> users() {
  auto user = [](const std::string& name, const std::string& lastCall, const std::string& mark) {
    User u;
    u.name = name;
    u.lastCallDate = lastCall;
    u.deleteMark = mark;
    u.text35 = "about " + name;
    // 70000 is 0x11170, so it does not fit in 16 bits and a lost upper half would show.
    u.number3 = 70000;
    // Fills the tail with the first letter of the name, 75 times "Z" for ZED, so that a record's
    // tail still tells whose it is after records have moved.
    u.tail = Bytes(75, static_cast<std::uint8_t>(name[0]));
    return u;
  };
  return {user("ZED", "07-10-93", ""),  user("adam", "07-01-93", ""), user("CARL", "07-12-93", "D"),
          user("DAVE", "01-01-92", ""), user("EVE", "00-00-00", ""),  user("bob", "08-01-93", "")};
}

// Recipients are spelled in other cases than the users' names ("ADAM" for "adam", "zed" for
// "ZED"), and "@USER" and "All" match no user. Marks, read flags and dates vary, and the message
// to BOB is older than those before it.
std::vector<Message> messages() {
  auto message = [](const std::string& to, const std::string& status, const std::string& read,
                    const std::string& date) {
    Message m;
    m.to = to;
    m.status = status;
    m.readFlag = read;
    m.date = date;
    m.text = "To " + to + " on " + date + ".";
    return m;
  };
  std::vector<Message> list = {
      message("ADAM", "", "N", "07-10-93"), message("@USER", "", "N", "07-11-93"),
      message("All", "", "N", "07-12-93"),  message("eve", "P", "Y", "07-12-93"),
      message("ZED", "D", "N", "07-13-93"), message("BOB", "", "N", "01-01-93"),
      message("zed", "P", "N", "07-14-93"),
  };
  // Added apart from the others because it alone has noText set; its text string is still filled
  // in.
  list.push_back(message("ADAM", "", "N", "07-13-93"));
  list.back().noText = true;
  return list;
}

// Gives each base other numbers, so that mixed-up indexes can be told apart. Base 1 starts 4 and
// 2, then 7 and 255, then 0 and 4; base 2 starts 5 and 3, then 8 and 255. The first number stays
// within 0 to 9, and the second entry always has 255, the largest byte.
std::vector<MailEntry> entries(int count, int base) {
  std::vector<MailEntry> list;
  for (int i = 1; i <= count; ++i) {
    list.push_back({static_cast<std::uint16_t>((i * 3 + base) % 10),
                    static_cast<std::uint8_t>(i == 2 ? 255 : i + base)});
  }
  return list;
}

// The bases differ only in the date of abc.zip: 02-01-93 in base 1, where it is the newest entry,
// and 12-30-92 in the others, where it ties with GAME.ZIP and README.
std::vector<FileEntry> fileEntries(int base) {
  auto entry = [](const std::string& mark, const std::string& path, const std::string& date) {
    FileEntry e;
    e.deleteMark = mark;
    e.filePath = path;
    e.fileDate = date;
    e.text40a = "About " + path;
    e.number3 = 12345;
    return e;
  };
  return {entry("", "C:\\FILES\\GAME.ZIP", "12-30-92"),
          entry("D", "C:\\FILES\\OLD.ZIP", "01-05-93"),
          entry("", "C:\\FILES\\abc.zip", base == 1 ? "02-01-93" : "12-30-92"),
          entry("", "README", "12-30-92")};
}

// Every data file of a board with two message bases and three file bases.
std::vector<Chunk> richBoard() {
  // Taken from users(), so that each mail index keeps one entry per user when that list changes.
  const int userCount = static_cast<int>(users().size());
  // The lists here fix how many bases the loops below must write: two message bases and three file
  // bases. Of the paths named in fileEntries only GAME.ZIP gets a chunk; nothing is laid down here
  // for the others.
  std::vector<Chunk> chunks = {
      file(kUserFileName, board::userFile(users())),
      file(kMessageBaseListName,
           board::recordFile(board::kListRecordSize, {board::messageBaseRecord("", "", "General"),
                                                      board::messageBaseRecord("D", "", "Sysop")})),
      file(kFileBaseListName,
           board::recordFile(board::kListRecordSize,
                             {board::fileBaseRecord("", "Games"), board::fileBaseRecord("D", "Old"),
                              board::fileBaseRecord("", "Text")})),
      file(kBulletinListName,
           board::recordFile(board::kListRecordSize,
                             {board::bulletinRecord("", "News"), board::bulletinRecord("D", "Gone"),
                              board::bulletinRecord("d", "Kept")})),
      file(kDoorListName,
           board::recordFile(board::kDoorRecordSize,
                             {board::doorRecord("D", "Trade"), board::doorRecord("", "Chess")})),
      file("C:\\FILES\\GAME.ZIP", textBytes("PK")),
  };
  // Bases are numbered from 1, in the order of their records in the list file. Both get the same
  // messages and differ only in their index.
  for (int base = 1; base <= 2; ++base) {
    board::MessageBaseFiles files = board::messageBase(messages());
    const MessageBaseNames names(static_cast<unsigned>(base));
    chunks.push_back(file(names.headers, files.headers));
    chunks.push_back(file(names.texts, files.texts));
    chunks.push_back(file(names.index, board::mailIndex(entries(userCount, base))));
  }
  for (int base = 1; base <= 3; ++base)
    chunks.push_back(
        file(fileEntriesName(static_cast<unsigned>(base)), board::fileEntries(fileEntries(base))));
  return chunks;
}

void addPackSeeds(Corpus& corpus) {
  const std::vector<Chunk> rich = richBoard();
  // Appends the extra chunks after the rich board's. placeEntry replaces what stands at a path, so
  // with chunks laid out in order an extra one overrides the board's own file of that name.
  auto with = [&](std::vector<Chunk> extra) {
    std::vector<Chunk> chunks = rich;
    chunks.insert(chunks.end(), extra.begin(), extra.end());
    return chunks;
  };
  const PackOptions plain;
  const PackOptions firstBase{1, 0, 0, 0};
  const PackOptions everything{0, 60, flag::kKill | flag::kByDate | flag::kReverse | flag::kDays,
                               0};
  const PackOptions smallDisk{1, 0, flag::kLimitDisk, 100};
  // Room for the rich board's base 1 counted in bytes, not in 512-byte blocks.
  const PackOptions smallDiskInBlocks{1, 0, flag::kLimitDisk | flag::kBlocks, 900};
  // Two whole records and 7 bytes of a third, all of them 0x41, so the file's length is no
  // multiple of the record size.
  const Bytes truncatedUsers(board::kUserSize * 2 + 7, 0x41);

  // Every pack target gets the same three seeds, under a folder name built from the command's
  // letter. A new command needs its letter here, and in the next list too if it takes a base.
  for (const char* command : {"u", "m", "f", "b", "d", "k", "l", "h", "a", "x"}) {
    auto& seeds = corpus[std::string("pack_") + command + "_fuzzer"];
    seeds["rich-board"] = encodePackInput(plain, rich);
    seeds["rich-board-every-option"] = encodePackInput(everything, rich);
    seeds["minimal-board"] = encodePackInput(plain, {});
  }
  // The commands that take a base.
  for (const char* command : {"m", "f", "a", "x"})
    corpus[std::string("pack_") + command + "_fuzzer"]["rich-board-first-base"] =
        encodePackInput(firstBase, rich);
  // A reference into a std::map stays valid while other targets are added, so it can be kept next
  // to those taken further down.
  auto& u = corpus["pack_u_fuzzer"];
  u["small-disk"] = encodePackInput(smallDisk, rich);
  u["small-disk-in-blocks"] = encodePackInput(smallDiskInBlocks, rich);
  u["truncated-users"] = encodePackInput(plain, with({file(kUserFileName, truncatedUsers)}));
  u["leftover-backup"] = encodePackInput(plain, with({file(mailIndexBackupName(1), {})}));
  u["missing-index"] =
      encodePackInput(plain, with({file(mailIndexName(2), {}, EntryForm::kAbsent)}));

  auto& m = corpus["pack_m_fuzzer"];
  // Keeps the headers whole and cuts the texts to 20 bytes, so that headers point past the end of
  // their text file.
  board::MessageBaseFiles damaged = board::messageBase(messages());
  damaged.texts.resize(20);
  m["small-disk"] = encodePackInput(smallDisk, rich);
  m["small-disk-in-blocks"] = encodePackInput(smallDiskInBlocks, rich);
  m["text-beyond-its-file"] =
      encodePackInput(firstBase, with({file(MessageBaseNames(1).texts, damaged.texts)}));
  // The option 2 and the base number in the file name belong together: the unreadable file has to
  // be in the base that is packed.
  m["unreadable-texts"] = encodePackInput(
      PackOptions{2, 0, 0, 0},
      with({file(MessageBaseNames(2).texts, damaged.texts, EntryForm::kUnreadable)}));

  auto& f = corpus["pack_f_fuzzer"];
  f["small-disk"] = encodePackInput(smallDisk, rich);
  f["small-disk-in-blocks"] = encodePackInput(smallDiskInBlocks, rich);
  f["leftover-new-file"] = encodePackInput(firstBase, with({file(newFileEntriesName(1), {})}));
  // Puts a second spelling of the entries file of base 2 beside the rich board's own, two entries
  // that are one name once case is folded.
  f["twin-in-lower-case"] =
      encodePackInput(PackOptions{2, 0, 0, 0},
                      with({file(inLowerCase(fileEntriesName(2)), board::fileEntries({}))}));

  auto& k = corpus["pack_k_fuzzer"];
  // Base 2 is the one that richBoard marks "D" in the file base list, so the missing file belongs
  // to a deleted base.
  k["deleted-base-without-files"] =
      encodePackInput(plain, with({file(fileEntriesName(2), {}, EntryForm::kAbsent)}));
  // The first base deleted: every later base moves down one, in a chain.
  k["first-base-deleted"] = encodePackInput(
      plain,
      with({file(kFileBaseListName,
                 board::recordFile(board::kListRecordSize, {board::fileBaseRecord("D", "Gone"),
                                                            board::fileBaseRecord("", "Games"),
                                                            board::fileBaseRecord("", "Text")}))}));
  auto& l = corpus["pack_l_fuzzer"];
  {
    // The rich board has files for two message bases only. The list below names three, so the
    // files of the third are added with it.
    board::MessageBaseFiles third = board::messageBase(messages());
    const MessageBaseNames names(3);
    l["first-base-deleted"] = encodePackInput(
        plain,
        with({file(kMessageBaseListName,
                   board::recordFile(board::kListRecordSize,
                                     {board::messageBaseRecord("", "D", "Gone"),
                                      board::messageBaseRecord("", "", "General"),
                                      board::messageBaseRecord("", "", "Sysop")})),
              file(names.headers, third.headers), file(names.texts, third.texts),
              file(names.index, board::mailIndex(entries(static_cast<int>(users().size()), 3)))}));
  }
  l["read-only-data-directory"] = encodePackInput(PackOptions{0, 0, flag::kReadOnly, 0}, rich);
  auto& h = corpus["pack_h_fuzzer"];
  // Repeats the index richBoard writes for base 2, so only the form differs. The 6 is the number
  // of users and has to follow users().
  h["read-only-second-index"] = encodePackInput(
      plain, with({file(mailIndexName(2), board::mailIndex(entries(6, 2)), EntryForm::kReadOnly)}));
  auto& x = corpus["pack_x_fuzzer"];
  x["limit-of-five"] = encodePackInput(PackOptions{1, 5, flag::kDays, 0}, rich);
  // 200 read as a signed byte is -56, hence the seed's name.
  x["negative-limit"] = encodePackInput(PackOptions{1, 200, flag::kDays, 0}, rich);
}

void addStartupSeeds(Corpus& corpus) {
  auto& seeds = corpus["startup_fuzzer"];
  // Takes the index directly, since this target has its own table of names. The enum below must
  // keep the same numbers as that table.
  auto chunk = [](int name, const Bytes& bytes, EntryForm form = EntryForm::kFile) {
    return Chunk{name, form, bytes};
  };
  // One option byte comes first, then the chunks. An empty list leaves that byte as the whole
  // input.
  auto input = [](std::uint8_t options, const std::vector<Chunk>& chunks) {
    Bytes bytes{options};
    for (const Chunk& c : chunks)
      appendChunk(bytes, c);
    return bytes;
  };
  // The chunk names of startup_fuzzer.cpp.
  enum { kCnf, kKrc, kCfg, kQuarn, kPath, kExeIn, kCnfIn, kKrcIn, kUsers = 8, kJournal = 13 };
  seeds["standard-board"] = input(0, {});
  seeds["monochrome"] = input(1, {});
  // The escape \x1a ends at the "g" because that is no hexadecimal digit. Text starting with a to
  // f would be drawn into the escape and has to be split off as a separate literal.
  seeds["lines-and-ctrl-z"] = input(
      0, {chunk(kCnf, textBytes("; scriptdir \"C:\\QUARN\\SCRIPTS\"\nbaud 9600\r\n\x1agarbage"))});
  seeds["no-scriptdir-line"] =
      input(0, {chunk(kCnf, textBytes("comport 1\r\nlast \"C:\\QUARN\\SCRIPTS\""))});
  seeds["blanks-in-the-data-directory"] =
      input(0, {chunk(kKrc, board::compiledScript("C:\\ZEPH\\ DATA\x01"))});
  seeds["found-on-path"] = input(0, {chunk(kQuarn, {}, EntryForm::kAbsent),
                                     chunk(kPath, textBytes("C:\\NOWHERE:C:\\QUARN\\"))});
  seeds["exe-in-a-path-directory"] =
      input(0, {chunk(kQuarn, {}, EntryForm::kAbsent), chunk(kPath, textBytes("C:\\BIN")),
                chunk(kExeIn, textBytes("C:\\BIN")), chunk(kCnfIn, textBytes("C:\\"))});
  seeds["no-quarn-cnf"] = input(0, {chunk(kCnf, {}, EntryForm::kAbsent)});
  seeds["script-elsewhere"] = input(
      0, {chunk(kCnf, textBytes("scriptdir \"D:\\S\"\r\n")), chunk(kKrcIn, textBytes("D:\\S"))});
  seeds["short-configuration"] = input(0, {chunk(kCfg, Bytes(100, 7))});
  // Braces make a single byte of value 1, where the parentheses of the seed before make 100 bytes
  // of value 7.
  seeds["short-user-file"] = input(0, {chunk(kUsers, Bytes{1})});
  seeds["journal"] = input(0, {chunk(kJournal, Bytes{3, 1, 0, 1})});
}

void addLayoutSeeds(Corpus& corpus) {
  auto& seeds = corpus["record_layout_fuzzer"];
  // The first byte picks the layout, 0 to 7, and the record follows without a length. The number
  // must match the kind of record built beside it, or the bytes are read as another layout.
  auto seed = [](std::uint8_t layout, const Bytes& record) {
    Bytes bytes{layout};
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
  };
  User user = users()[1];
  // Sets edge values: 0 and 255 among the single bytes, and 65535, the largest number of 16 bits,
  // in the next field.
  user.number1 = {1, 2, 3, 255, 0, 9};
  user.number2a = 65535;
  seeds["user"] = seed(0, board::userRecord(user));
  Message message = messages()[0];
  message.tail = Bytes(29, 0xFE);
  seeds["message-header"] = seed(1, board::messageHeader(message, 100, 20000));
  // -2147483647 is one above the smallest 32-bit integer, so all four bytes of the number matter.
  seeds["message-header-negative"] = seed(1, board::messageHeader(message, -1, -2147483647));
  seeds["file-entry"] = seed(2, board::fileEntryRecord(fileEntries(1)[0]));
  seeds["file-base"] = seed(3, board::fileBaseRecord("D", "Games"));
  seeds["message-base"] = seed(4, board::messageBaseRecord("D", "D", "General"));
  seeds["bulletin"] = seed(5, board::bulletinRecord("d", "News"));
  seeds["door"] = seed(6, board::doorRecord("", "Chess"));
  // Uses the file entry layout with no zero byte anywhere, so no text in it ends before its field
  // does.
  seeds["text-without-nul"] = seed(2, Bytes(210, 'A'));
  seeds["mail-index"] = seed(7, board::mailIndex(entries(5, 1)));
}

void addRecordFileSeeds(Corpus& corpus) {
  auto& seeds = corpus["record_file_fuzzer"];
  // Operation bytes of record_file_fuzzer.cpp.
  auto at = [](Bytes& ops, std::uint32_t position) {
    ops.push_back(static_cast<std::uint8_t>(position));
    ops.push_back(static_cast<std::uint8_t>(position >> 8));
    ops.push_back(static_cast<std::uint8_t>(position >> 16));
  };
  Bytes records;
  // Record 1 becomes the bytes 2, then 255, 0, 0 for its position, 255, 0 for its length and 1 as
  // the value. Six such records end at byte 1530.
  for (std::uint32_t r = 0; r < 6; ++r) {
    records.push_back(2);  // write 255 bytes of record r
    at(records, r * 255);
    records.insert(records.end(), {255, 0, static_cast<std::uint8_t>(r)});
  }
  records.insert(records.end(), {6});  // size and flush
  // Reads out of order, so that a read does not simply continue the one before it. Record 7 would
  // start at 1785, past the 1530 bytes written.
  for (std::uint32_t r : {3u, 1u, 5u, 7u}) {
    records.push_back(0);  // read record r (7 is beyond the end)
    at(records, r * 255);
    records.insert(records.end(), {255, 0});
  }
  records.insert(records.end(), {5});  // the count at byte 0
  at(records, 0);
  // Ends in 6 as four bytes, lowest first, the number of records written above; it goes over the
  // start of record 0.
  records.insert(records.end(), {1, 6, 0, 0, 0});
  records.insert(records.end(), {15});  // reopen read-only
  records.insert(records.end(), {4});
  at(records, 0);
  records.push_back(1);
  seeds["records"] = records;

  Bytes large{10};  // a write larger than the buffer
  at(large, 100);
  large.insert(large.end(), {0x10, 0x00, 0x55});
  large.push_back(8);  // a read larger than the buffer, partly beyond the end
  at(large, 50);
  large.insert(large.end(), {0x00, 0x10});
  large.push_back(7);
  seeds["larger-than-the-buffer"] = large;

  Bytes cut{2};  // three records, then the file cut inside the second
  at(cut, 0);
  // 0xFD, 0x02 is 765 with its low byte first, three records of 255 bytes in one write.
  cut.insert(cut.end(), {0xFD, 0x02, 0x31});
  // Has to come before the cut: the integer goes to byte 600 while the file still reaches 765, and
  // the cut then falls below it.
  cut.push_back(5);  // a pending integer past the cut
  at(cut, 600);
  cut.insert(cut.end(), {1, 9, 0, 0, 0});
  cut.push_back(14);
  // Byte 300 lies between 255 and 510, inside the second record.
  at(cut, 300);
  cut.push_back(0);  // a read across the cut
  at(cut, 200);
  // 200 bytes from 200 on would end at 400, with the cut at 300 in the middle.
  cut.insert(cut.end(), {200, 0});
  cut.push_back(2);  // written past the end again
  // Starts 100 bytes beyond the cut, so the write leaves a gap before it.
  at(cut, 400);
  cut.insert(cut.end(), {10, 0, 0x41});
  cut.push_back(7);
  seeds["cut-short"] = cut;
}

// The rich board's chunks as the repair fuzzer names them: every entry of
// its data directory.
std::vector<Chunk> asRepairChunks(const std::vector<Chunk>& packChunks) {
  // Translates each index from the pack table to the repair table by way of the entry's name, and
  // keeps form and bytes. Entries outside the data directory are dropped. The input must hold pack
  // indexes; a list already translated would pick wrong names.
  std::vector<Chunk> chunks;
  for (const Chunk& chunk : packChunks) {
    const PackEntry& entry = kPackEntries[chunk.name];
    if (entry.inDataDirectory)
      chunks.push_back(Chunk{repairEntryIndex(entry.name), chunk.form, chunk.bytes});
  }
  return chunks;
}

// The counterpart of file() for the repair table. The two tables have their own indexes, so chunks
// from one must not go into an input of the other.
Chunk repairFile(const std::string& name, const Bytes& bytes, EntryForm form = EntryForm::kFile) {
  return Chunk{repairEntryIndex(name), form, bytes};
}

void addRepairSeeds(Corpus& corpus) {
  auto& seeds = corpus["repair_fuzzer"];
  const std::vector<Chunk> rich = asRepairChunks(richBoard());
  // The list number comes last here, so that most calls can leave it out, but stands before the
  // chunks in RepairInput.
  auto seed = [](std::uint8_t command, std::uint16_t operation, std::uint8_t flags,
                 const std::vector<Chunk>& chunks, std::uint8_t list = 0) {
    return encodeRepairInput(RepairInput{command, operation, flags, list, chunks});
  };
  seeds["consistent-board"] = seed(0, 0, 0, rich);
  seeds["minimal-board"] = seed(0, 0, 0, {});
  // Each command interrupted early and half way, on the rich board.
  const char* const kCommandNames[kInterruptedCommands] = {"",  "u", "m", "f", "b", "d",
                                                           "k", "l", "h", "a", "x"};
  // Starts at 1 because 0 stands for no interrupted command. The place in kCommandNames is the
  // command's number, used directly further down: 1 is u, 2 is m, 4 is b, 6 is k, 7 is l. If
  // kInterruptedCommands grows, a name must be added too: an entry left out is a null pointer,
  // from which no std::string may be made.
  for (std::uint8_t command = 1; command < kInterruptedCommands; ++command) {
    const std::string name = kCommandNames[command];
    seeds[name + "-stopped-early"] = seed(command, 6, 0, rich);
    // 0x8000 is half of the 65536 values that the operation field can hold. These seeds also set
    // kCutOff, which the early ones do not.
    seeds[name + "-cut-off-half-way"] = seed(command, 0x8000, repair_flag::kCutOff, rich);
  }
  // A file base list packed half way on a board without bulletins or doors.
  std::vector<Chunk> withoutBulletins = rich;
  // Added after the rich board's own bulletin list, so that it is the later chunk that counts.
  withoutBulletins.push_back(repairFile(kBulletinListName, {}, EntryForm::kAbsent));
  seeds["k-half-way-without-bulletins"] = seed(6, 0x8000, repair_flag::kCutOff, withoutBulletins);
  seeds["k-half-way-dry-run-first"] =
      seed(6, 0x8000, repair_flag::kCutOff | repair_flag::kDryRunFirst, rich);
  seeds["b-half-way-list-named"] =
      seed(4, 0x8000, repair_flag::kCutOff | repair_flag::kListOption, rich, 0);
  seeds["l-half-way-other-list-named"] =
      seed(7, 0x8000, repair_flag::kCutOff | repair_flag::kListOption, rich, 2);
  seeds["u-half-way-read-only"] =
      seed(1, 0x8000, repair_flag::kCutOff | repair_flag::kReadOnly, rich);
  // Leaves out the rich board: the damaged backup is the only chunk, so the rest is whatever the
  // target starts from without chunks, as in the minimal-board seed.
  seeds["m-half-way-backup-damaged"] =
      seed(2, 0x8000, repair_flag::kCutOff | repair_flag::kDamageAfter,
           {repairFile(kHeaderBackupName, Bytes(37, 0x20))});
  // Leftovers with no interrupted command.
  seeds["stray-old-list"] = seed(0, 0, 0, {repairFile(kOldListName, Bytes{1, 0})});
  seeds["foreign-journal"] = seed(0, 0, 0, {repairFile(kJournalName, Bytes{9, 9, 9})});
  seeds["journal-as-directory"] =
      seed(0, 0, 0, {repairFile(kJournalName, {}, EntryForm::kDirectory)});
  // Sets a full user backup beside the journal, so that the two are found together with no command
  // interrupted before.
  seeds["stage-two-user-journal"] = seed(0, 0, 0,
                                         {repairFile(kJournalName, Bytes{1, 0, 0, 2, 0}),
                                          repairFile(kUserBackupName, board::userFile(users()))});
  seeds["leftover-new-file-entries"] =
      seed(0, 0, 0, {repairFile(newFileEntriesName(1), board::fileEntries({}))});
  seeds["twin-in-lower-case"] =
      seed(0, 0, 0, {repairFile(inLowerCase(fileEntriesName(2)), board::fileEntries({}))});
}

// Builds the whole corpus in memory, then writes a folder for each target and a file for each
// seed. Files of the same name are overwritten, but seeds that are no longer made stay in the
// directory until someone removes them. Stops at the first file that cannot be written and returns
// 1.
int writeCorpus(const std::string& directory) {
  Corpus corpus;
  addPackSeeds(corpus);
  addStartupSeeds(corpus);
  addLayoutSeeds(corpus);
  addRecordFileSeeds(corpus);
  addRepairSeeds(corpus);
  for (const auto& [target, seeds] : corpus) {
    std::filesystem::path folder = std::filesystem::path(directory) / target;
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : seeds) {
      // Binary keeps bytes such as 0x0A and 0x1A as they are on every platform, and trunc lets a
      // shorter seed replace a longer one without its old end.
      std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      // One test covers both cases: a stream that failed to open stays failed through the write.
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace
}  // namespace voziza::fuzz

int main(int argc, char** argv) {
  // A wrong command line ends with 2, so that it can be told from the 1 of a failed write.
  if (argc != 2) {
    std::fprintf(stderr, "usage: voziza-fuzz-seeds CORPUS-DIRECTORY\n");
    return 2;
  }
  return voziza::fuzz::writeCorpus(argv[1]);
}
