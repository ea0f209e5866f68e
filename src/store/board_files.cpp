/*
 * Makes the board's file names and recognises them again, both from the same tables, so the two
 * directions agree. One table holds the whole names, another the words that stand before a dot and
 * a base number, and the mail index backup, whose number sits inside its name, is handled by a
 * prefix and a suffix. Making a name looks up the kind of file and puts the number in; recognising
 * one folds the letters, tries the whole names, then the numbered shapes, and checks the number
 * last.
 */
#include "store/board_files.h"

namespace voziza {
namespace {

constexpr std::string_view kMailIndexBackupPrefix = "INDEX";
constexpr std::string_view kMailIndexBackupSuffix = ".REP";

struct FixedName {
  BoardFile file;
  const char* name;
};

// Together with the base words and the mail index backup this covers each BoardFile value once. A
// new value needs an entry in one of the tables, or nameWith gives an empty name for it.
constexpr FixedName kFixedNames[] = {
    {BoardFile::kTerminalConfiguration, kTerminalConfigurationName},
    {BoardFile::kTerminalProgram, kTerminalProgramName},
    {BoardFile::kBoardScript, kBoardScriptName},
    {BoardFile::kBoardConfiguration, kBoardConfigurationName},
    {BoardFile::kUserFile, kUserFileName},
    {BoardFile::kFileBaseList, kFileBaseListName},
    {BoardFile::kMessageBaseList, kMessageBaseListName},
    {BoardFile::kBulletinList, kBulletinListName},
    {BoardFile::kDoorList, kDoorListName},
    {BoardFile::kUserBackup, kUserBackupName},
    {BoardFile::kHeaderBackup, kHeaderBackupName},
    {BoardFile::kTextBackup, kTextBackupName},
    {BoardFile::kIndexBackup, kIndexBackupName},
    {BoardFile::kNewHeaders, kNewHeadersName},
    {BoardFile::kNewTexts, kNewTextsName},
    {BoardFile::kFileEntriesBackup, kFileEntriesBackupName},
    {BoardFile::kOldList, kOldListName},
    {BoardFile::kJournal, kJournalName},
    {BoardFile::kMailIndexUndo, kMailIndexUndoName},
};

struct BaseWord {
  BoardFile file;
  std::string_view word;
};

// Recognising compares the whole part before the dot with the word, so ZPFILESN.3 is not taken for
// a ZPFILES file.
constexpr BaseWord kBaseWords[] = {
    {BoardFile::kFileEntries, kFileEntriesWord},
    {BoardFile::kMessageHeaders, kMessageHeadersWord},
    {BoardFile::kMessageTexts, kMessageTextsWord},
    {BoardFile::kMailIndex, kMailIndexWord},
    {BoardFile::kNewFileEntries, kNewFileEntriesWord},
};

// False for an empty text, so a name that ends at its dot is not taken for a numbered one.
bool isDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The name with a-z folded to A-Z, as DOS matches names.
std::string folded(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Keeps the kind of file even when the number is refused: the digits 012 give the file with no
// base.
BoardFileName numbered(BoardFile file, std::string_view digits) {
  return BoardFileName{file, parseBaseNumber(digits)};
}

// The name made from `text` in place of the number: a base's word, a dot
// and the text, or INDEX, the text and .REP.
std::string nameWith(BoardFile file, std::string_view text) {
  if (file == BoardFile::kMailIndexBackup) {
    return std::string(kMailIndexBackupPrefix) + std::string(text) +
           std::string(kMailIndexBackupSuffix);
  }
  for (const BaseWord& base : kBaseWords) {
    if (base.file == file) return std::string(base.word) + "." + std::string(text);
  }
  for (const FixedName& fixed : kFixedNames) {
    if (fixed.file == file) return fixed.name;
  }
  return {};
}

}  // namespace

bool carriesBaseNumber(BoardFile file) {
  if (file == BoardFile::kMailIndexBackup) return true;
  for (const BaseWord& base : kBaseWords) {
    if (base.file == file) return true;
  }
  return false;
}

// The range isn't checked here. Base 0 for a numbered file gives a name such as ZPFILES.0, which
// parseBoardFileName reads back without a base number.
std::string boardFileName(BoardFile file, unsigned base) {
  return nameWith(file, std::to_string(base));
}

std::string boardFileNamePattern(BoardFile file) {
  return nameWith(file, "n");
}

std::string baseFileName(std::string_view word, unsigned base) {
  return std::string(word) + "." + std::to_string(base);
}

std::string mailIndexBackupName(unsigned base) {
  return nameWith(BoardFile::kMailIndexBackup, std::to_string(base));
}

MessageBaseNames::MessageBaseNames(unsigned base)
    : headers(baseFileName(kMessageHeadersWord, base)),
      texts(baseFileName(kMessageTextsWord, base)),
      index(baseFileName(kMailIndexWord, base)) {}

// The digit test comes first, so front() is never called on an empty text. At most three digits
// are let through, which bounds the result at 999 and rules out overflow: "12" gives 1, then 1 *
// 10 + 2 = 12.
std::optional<unsigned> parseBaseNumber(std::string_view digits) {
  if (!isDigits(digits) || digits.front() == '0' || digits.size() > 3) return std::nullopt;
  unsigned number = 0;
  for (char c : digits)
    number = number * 10 + static_cast<unsigned>(c - '0');
  return number;
}

std::optional<BoardFileName> parseBoardFileName(std::string_view name) {
  // The views below point into this folded copy, so it has to stay alive until the function
  // returns.
  const std::string upper = folded(name);
  for (const FixedName& fixed : kFixedNames) {
    if (upper == fixed.name) return BoardFileName{fixed.file, std::nullopt};
  }
  const std::string_view text = upper;
  // Splits at the first dot, so a second one lands in the extension and fails the digit test:
  // ZPFILES.1.2 is no board file.
  const std::size_t dot = text.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view stem = text.substr(0, dot);
    const std::string_view extension = text.substr(dot + 1);
    for (const BaseWord& base : kBaseWords) {
      if (stem == base.word && isDigits(extension)) return numbered(base.file, extension);
    }
  }
  // The name must be longer than prefix and suffix together, which leaves at least one character
  // between them and keeps the subtraction below from wrapping. INDEX12.REP has 11 characters, and
  // 11 - 5 - 4 = 2 are the digits.
  if (text.size() > kMailIndexBackupPrefix.size() + kMailIndexBackupSuffix.size() &&
      text.starts_with(kMailIndexBackupPrefix) && text.ends_with(kMailIndexBackupSuffix)) {
    const std::string_view digits =
        text.substr(kMailIndexBackupPrefix.size(),
                    text.size() - kMailIndexBackupPrefix.size() - kMailIndexBackupSuffix.size());
    if (isDigits(digits)) return numbered(BoardFile::kMailIndexBackup, digits);
  }
  return std::nullopt;
}

}  // namespace voziza
