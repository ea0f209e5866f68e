// Every file name of a board, and the limits of its formats, in one place.
//
// The program makes each name here and nowhere else, and tells what a name
// it meets in a data directory is by parseBoardFileName. A text that names a
// file (a console line, a finding) is built from these names too.
//
// Names are upper-case DOS names. A file of one base carries the base's
// number as its extension or inside its name (ZPHEADER.12, INDEX12.REP): in
// decimal without leading zeros, from 1 to 999, which is what a DOS name of
// eight characters and a three-character extension can carry
// (ZPINDEX.1000 is no DOS name). Base numbers of the lists start at 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voziza {

// What a file of the board is.
enum class BoardFile {
  // Start-up's files: in the terminal directory, the script directory and
  // the data directory.
  kTerminalConfiguration,  // QUARN.CNF
  kTerminalProgram,        // QUARN.EXE, looked for where QUARN is not set
  kBoardScript,            // ZEPHRANE.KRC, the compiled board script
  kBoardConfiguration,     // ZEPHRANE.CFG, the colours
  // The data files.
  kUserFile,         // ZPUSER.DAT
  kFileBaseList,     // ZPFBASE.DAT
  kMessageBaseList,  // ZPMBASE.DAT
  kBulletinList,     // ZPBLTS.DAT
  kDoorList,         // ZPDOORS.DAT
  kFileEntries,      // ZPFILES.n
  kMessageHeaders,   // ZPHEADER.n
  kMessageTexts,     // ZPMSG.n
  kMailIndex,        // ZPINDEX.n
  // The backups and work files of the packs.
  kUserBackup,         // USER.REP
  kMailIndexBackup,    // INDEXn.REP
  kHeaderBackup,       // HEADER.REP
  kTextBackup,         // MSG.REP
  kIndexBackup,        // INDEX.REP
  kNewHeaders,         // HEADER.DAT
  kNewTexts,           // MSG.DAT
  kFileEntriesBackup,  // FILES.REP
  kNewFileEntries,     // ZPFILESN.n
  kOldList,            // ZPOLD.DAT, a list pack's old list
  kJournal,            // VUROZURI.DAT, the repair journal
  kMailIndexUndo,      // MAILUNDO.DAT, the work file of H, A and X
};

// Whether the name of such a file carries a base number.
bool carriesBaseNumber(BoardFile file);

// The file's name; `base` (1 to 999) for the files of one base, and ignored
// for the others.
std::string boardFileName(BoardFile file, unsigned base = 0);
// The name with "n" for the base number, for texts about every such file
// ("ZPFILES.n", "INDEXn.REP"); the name itself for the others.
std::string boardFileNamePattern(BoardFile file);

// The fixed names.
inline constexpr const char* kTerminalConfigurationName = "QUARN.CNF";
inline constexpr const char* kTerminalProgramName = "QUARN.EXE";
inline constexpr const char* kBoardScriptName = "ZEPHRANE.KRC";
inline constexpr const char* kBoardConfigurationName = "ZEPHRANE.CFG";
inline constexpr const char* kUserFileName = "ZPUSER.DAT";
inline constexpr const char* kFileBaseListName = "ZPFBASE.DAT";
inline constexpr const char* kMessageBaseListName = "ZPMBASE.DAT";
inline constexpr const char* kBulletinListName = "ZPBLTS.DAT";
inline constexpr const char* kDoorListName = "ZPDOORS.DAT";
inline constexpr const char* kUserBackupName = "USER.REP";
inline constexpr const char* kHeaderBackupName = "HEADER.REP";
inline constexpr const char* kTextBackupName = "MSG.REP";
inline constexpr const char* kIndexBackupName = "INDEX.REP";
inline constexpr const char* kNewHeadersName = "HEADER.DAT";
inline constexpr const char* kNewTextsName = "MSG.DAT";
inline constexpr const char* kFileEntriesBackupName = "FILES.REP";
inline constexpr const char* kOldListName = "ZPOLD.DAT";
inline constexpr const char* kJournalName = "VUROZURI.DAT";
inline constexpr const char* kMailIndexUndoName = "MAILUNDO.DAT";
// The work file of an undo of a pack from the archive: while it is there
// the undo is unfinished, and the repair program takes it to its end.
inline constexpr const char* kPackUndoName = "PACKUNDO.DAT";

// The work files of a message base pack, whose names carry no base number,
// so that only one base is packed at a time and a leftover one stands in the
// way of the next pack: the backups of the base's three files, and the new
// header and text files that are renamed into their place.
inline constexpr const char* kMessageWorkFileNames[] = {
    kHeaderBackupName, kTextBackupName, kIndexBackupName, kNewHeadersName, kNewTextsName};

// The words of the files of one base: the word, a dot and the number
// (ZPHEADER.12). The file base list's bases have their entries; the message
// base list's bases have three files, in the order the packs take them.
inline constexpr std::string_view kFileEntriesWord = "ZPFILES";
inline constexpr std::string_view kMessageHeadersWord = "ZPHEADER";
inline constexpr std::string_view kMessageTextsWord = "ZPMSG";
inline constexpr std::string_view kMailIndexWord = "ZPINDEX";
inline constexpr std::string_view kNewFileEntriesWord = "ZPFILESN";
inline constexpr std::string_view kFileBaseWords[] = {kFileEntriesWord};
inline constexpr std::string_view kMessageBaseWords[] = {kMessageHeadersWord, kMessageTextsWord,
                                                         kMailIndexWord};

// A file of one base: the word, a dot and the number.
std::string baseFileName(std::string_view word, unsigned base);

// The files of one base.
inline std::string fileEntriesName(unsigned base) {
  return baseFileName(kFileEntriesWord, base);
}
inline std::string newFileEntriesName(unsigned base) {
  return baseFileName(kNewFileEntriesWord, base);
}
inline std::string mailIndexName(unsigned base) {
  return baseFileName(kMailIndexWord, base);
}
// INDEXn.REP, the backup of ZPINDEX.n while the user base is packed.
std::string mailIndexBackupName(unsigned base);

// The three files of message base n.
struct MessageBaseNames {
  explicit MessageBaseNames(unsigned base);
  std::string headers;  // ZPHEADER.n
  std::string texts;    // ZPMSG.n
  std::string index;    // ZPINDEX.n
};

// What a name found in a directory is, in any letter case: its file and, for
// the files of one base, the base number. A name made like one of a base's
// files, but whose number no DOS name of a base carries (ZPFILES.0,
// ZPFILES.012, INDEX1000.REP), is that file without a base number: no pack
// makes or uses it. Nothing for a name that is no board file's.
struct BoardFileName {
  BoardFile file;
  std::optional<unsigned> base;
};
std::optional<BoardFileName> parseBoardFileName(std::string_view name);

// The base number that a DOS name carries, from its digits: 1 to 999 in
// decimal without leading zeros; nothing for anything else.
std::optional<unsigned> parseBaseNumber(std::string_view digits);

// The formats' limits.

// Record numbers and counts are signed 16-bit on the board: no file holds
// more records than this (users, messages, entries, list items).
inline constexpr std::uint16_t kMostRecords = 32767;
// The most bases of each kind: the highest number a DOS name carries.
inline constexpr std::uint16_t kMostBases = 999;

// The length a record file of `count` records of `recordSize` bytes needs:
// its count alone when it has no record (two bytes), else record 0 to the
// last record whole.
inline std::uint64_t recordFileLength(std::uint64_t count, std::size_t recordSize) {
  return count == 0 ? 2 : (count + 1) * recordSize;
}
// The same for a file whose record 0 is read whole even when it counts no
// record (ZPUSER.DAT, whose letter index lies there).
inline std::uint64_t recordFileLengthWithHeader(std::uint64_t count, std::size_t recordSize) {
  return (count + 1) * recordSize;
}
// Whether a file of `size` bytes is shorter than its count of records says.
inline bool isShorterThanItsCount(std::uint64_t size, std::uint64_t count, std::size_t recordSize) {
  return size < recordFileLength(count, recordSize);
}

}  // namespace voziza
