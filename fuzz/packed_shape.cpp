/*
 * Turns a file system snapshot into a map of data files and tests their bytes against the layout
 * expected after one pack command. dataDirectoryOf builds the map, and checkPackedShape picks the
 * checks by command letter. The record-file checks first hold the length against the count, and
 * the later reads at fixed offsets rely on that. Nothing is changed or kept between calls, and a
 * breach is reported through require or fail.
 */
#include "packed_shape.h"

#include <algorithm>
#include <cstdint>

#include "fuzz_input.h"
#include "store/board_files.h"
#include "store/file_entry_file.h"

namespace voziza::fuzz {
namespace {

// Snapshot paths are matched without a leading slash. The closing slash keeps out a sibling such
// as ZEPH/DATA2.
const std::string kDataPrefix = "ZEPH/DATA/";

// Reads a little-endian number of 1 to 4 bytes: 34 12 (hex) with width 2 gives 0x1234. An offset
// past the end throws from at().
std::uint32_t unsignedAt(const Bytes& bytes, std::size_t offset, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | bytes.at(offset + static_cast<std::size_t>(i));
  return value;
}

// The top bit of the fourth byte is the sign, so four FF bytes read as -1.
std::int32_t signedAt(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::int32_t>(unsignedAt(bytes, offset, 4));
}

// A text field: the bytes before the first NUL.
std::string textAt(const Bytes& bytes, std::size_t offset, std::size_t width) {
  // The iterators are not range-checked, so the caller must already know that offset + width lies
  // within the file. A field without a NUL is taken at its full width.
  std::string text(bytes.begin() + static_cast<long>(offset),
                   bytes.begin() + static_cast<long>(offset + width));
  return text.substr(0, text.find('\0'));
}

std::string upper(std::string text) {
  for (char& c : text) {
    // Only ASCII letters change; bytes of 128 and above stay as they are, whatever the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

const Bytes& fileOf(const DataDirectory& files, const std::string& name) {
  auto found = files.find(name);
  // Callers depend on fail not returning, since the next line dereferences the iterator.
  if (found == files.end()) fail("a successful pack left no " + name);
  return found->second;
}

// What record 0 of a packed file holds besides the count.
enum class Header {
  kZero,       // zeros (the header and file-entry files)
  kCountOnly,  // nothing written: a list of no records is just its count
  kOwn,        // the file's own fields (the user file's letter index)
};

// A record file of `recordSize`-byte records as long as its count says, and
// no record whose one-byte mark at `markOffset` is "D".
std::uint16_t checkRecordFile(const DataDirectory& files, const std::string& name,
                              std::size_t recordSize, std::size_t markOffset, Header header) {
  const Bytes& file = fileOf(files, name);
  require(file.size() >= 2, name + " is shorter than its count");
  const auto count = static_cast<std::uint16_t>(unsignedAt(file, 0, 2));
  const std::uint64_t length = header == Header::kCountOnly
                                   ? recordFileLength(count, recordSize)
                                   : recordFileLengthWithHeader(count, recordSize);
  // This has to come before the loops below, which index without a range check. Record i starts at
  // i * recordSize, so with 115-byte records and a count of 2 the last one starts at byte 230.
  require(file.size() == length, name + " is " + std::to_string(file.size()) +
                                     " bytes long for its count of " + std::to_string(count));
  if (header == Header::kZero) {
    require(std::all_of(file.begin() + 2, file.begin() + static_cast<long>(recordSize),
                        [](std::uint8_t b) { return b == 0; }),
            name + " has more than its count in record 0");
  }
  for (std::size_t i = 1; i <= count; ++i) {
    require(file[i * recordSize + markOffset] != 'D',
            name + " keeps record " + std::to_string(i) + ", which is marked deleted");
  }
  return count;
}

// A mail index written by a pack: the count 3 bytes wide, one entry per user.
void checkPackedMailIndex(const DataDirectory& files, const std::string& name, std::uint16_t users,
                          std::uint16_t messages) {
  const Bytes& index = fileOf(files, name);
  // Slot 0 holds the count, so 2 users need 9 bytes. The unsigned 1u keeps 65535 users from
  // wrapping to an empty index.
  require(index.size() == 3u * (users + 1u), name + " has not one entry per user");
  require(unsignedAt(index, 0, 3) == users, name + " does not count its users");
  for (std::size_t i = 1; i <= users; ++i) {
    // Only the first two bytes of an entry are the message number; the third is not tested. Zero
    // passes.
    require(unsignedAt(index, 3 * i, 2) <= messages,
            name + " points beyond the last message of its base");
  }
}

void checkUserBase(const DataDirectory& files, std::uint16_t messageBases) {
  // Record 0 is exempt from the zero test because the letter slots (bytes 6 to 157) and the number
  // at byte 162 lie in it.
  const std::uint16_t count = checkRecordFile(files, kUserFileName, 255, 126, Header::kOwn);
  const Bytes& users = fileOf(files, kUserFileName);
  // The cast wraps as the two-byte field does: a count of 65535 is stored as 0.
  require(unsignedAt(users, 162, 2) == static_cast<std::uint16_t>(count + 1),
          std::string(kUserFileName) + " does not hold its count + 1 at byte 162");
  std::vector<std::string> names;
  for (std::size_t i = 1; i <= count; ++i)
    names.push_back(upper(textAt(users, 255 * i, 20)));
  // Names compare in upper case and byte by byte as unsigned values. Equal names are accepted.
  require(std::is_sorted(names.begin(), names.end()), "the users are not sorted by name");
  for (unsigned k = 1; k <= 26; ++k) {
    const auto letter = static_cast<unsigned char>('A' + k - 1);
    auto first = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
      // The unsigned cast matches the order of std::string, so a name starting with a byte above Z
      // counts as after every letter. Empty names sort first and are passed over.
      return !name.empty() && static_cast<unsigned char>(name[0]) >= letter;
    });
    // A slot holds the 1-based number of the first user at or after its letter, the last user if
    // there is none, or 1 with no users. For ADA and CARL, A gives 1, B and C give 2, and D to Z
    // also give 2.
    const std::size_t expected = count == 0 ? 1
                                 : first == names.end()
                                     ? count
                                     : static_cast<std::size_t>(first - names.begin()) + 1;
    require(unsignedAt(users, 6 * k, 2) == expected,
            "the letter index slot of " + std::string(1, static_cast<char>(letter)) + " is wrong");
  }
  // A limit of 65535 can't be exceeded by a two-byte number, so here just the size and the count
  // of each index are tested.
  for (unsigned base = 1; base <= messageBases; ++base)
    checkPackedMailIndex(files, mailIndexName(base), count, 65535);
}

void checkMessageBase(const DataDirectory& files, unsigned base) {
  const MessageBaseNames names(base);
  const std::uint16_t count = checkRecordFile(files, names.headers, 140, 1, Header::kZero);
  const Bytes& headers = fileOf(files, names.headers);
  std::int64_t end = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    const std::int32_t start = signedAt(headers, 140 * i + 83);
    const std::int32_t stop = signedAt(headers, 140 * i + 87);
    // Starting from 0, each text must begin where the previous one stopped, which also rules out
    // negative offsets. Texts 0-120 and 120-300 pass and require a text file of 300 bytes.
    require(start == end && stop >= start, "the texts of " + names.texts + " are not back to back");
    end = stop;
  }
  require(fileOf(files, names.texts).size() == static_cast<std::uint64_t>(end),
          names.texts + " holds more than its texts");
  // The index has one entry per user, so its size depends on the user file, not on this base.
  const auto users = static_cast<std::uint16_t>(unsignedAt(fileOf(files, kUserFileName), 0, 2));
  checkPackedMailIndex(files, names.index, users, count);
}

void checkFileBase(const DataDirectory& files, unsigned base, const PackOptions& options) {
  const std::string name = fileEntriesName(base);
  const std::uint16_t count = checkRecordFile(files, name, 210, 0, Header::kZero);
  const Bytes& entries = fileOf(files, name);
  const bool byDate = options.flags & flag::kByDate;
  const bool reverse = options.flags & flag::kReverse;
  std::vector<std::string> keys;
  for (std::size_t i = 1; i <= count; ++i) {
    keys.push_back(byDate ? textAt(entries, 210 * i + 161, 10)
                          : shortName(textAt(entries, 210 * i + 1, 80)));
  }
  // Reversing the keys lets one ascending test serve both orders, and equal keys pass either way.
  if (reverse) std::reverse(keys.begin(), keys.end());
  require(std::is_sorted(keys.begin(), keys.end()), name + " is not in the order asked for");
}

std::uint16_t countOf(const DataDirectory& files, const std::string& name) {
  const Bytes& file = fileOf(files, name);
  require(file.size() >= 2, name + " is shorter than its count");
  return static_cast<std::uint16_t>(unsignedAt(file, 0, 2));
}

// Every mail index counts the next user, whose entry is empty.
void checkNextUserEntries(const DataDirectory& files) {
  // Wraps to 0 after 65535 users, while the entry offset below is computed in size_t and does not
  // wrap.
  const auto next = static_cast<std::uint16_t>(countOf(files, kUserFileName) + 1);
  const std::uint16_t bases = countOf(files, kMessageBaseListName);
  for (unsigned base = 1; base <= bases; ++base) {
    const std::string name = mailIndexName(base);
    const Bytes& index = fileOf(files, name);
    const std::size_t entry = 3 * (static_cast<std::size_t>(countOf(files, kUserFileName)) + 1);
    require(unsignedAt(index, 0, 2) == next, name + " does not count the next user");
    // With 4 users the entry is bytes 15 to 17. A longer index is accepted, unlike after a pack.
    require(index.size() >= entry + 3 && unsignedAt(index, entry, 3) == 0,
            name + " has no empty entry for the next user");
  }
}

// The lists differ in record size and in where the deletion mark sits: byte 1 for L, byte 0 for
// the others. Another letter is checked for nothing.
void checkList(const DataDirectory& files, char command) {
  switch (command) {
    case 'B':
      checkRecordFile(files, kBulletinListName, 115, 0, Header::kCountOnly);
      break;
    case 'D':
      checkRecordFile(files, kDoorListName, 185, 0, Header::kCountOnly);
      break;
    case 'K':
      checkRecordFile(files, kFileBaseListName, 115, 0, Header::kCountOnly);
      break;
    case 'L':
      checkRecordFile(files, kMessageBaseListName, 115, 1, Header::kCountOnly);
      break;
  }
}

}  // namespace

DataDirectory dataDirectoryOf(const MemoryFileSystem::Snapshot& snapshot) {
  DataDirectory files;
  for (const auto& [path, bytes] : snapshot) {
    // back() is reached only once the prefix has matched, so the path is not empty. Paths ending
    // in a slash are left out.
    if (path.compare(0, kDataPrefix.size(), kDataPrefix) == 0 && path.back() != '/')
      files[path.substr(kDataPrefix.size())] = bytes;
  }
  return files;
}

void checkPackedShape(char command, const PackOptions& options, const std::vector<unsigned>& bases,
                      const DataDirectory& files) {
  switch (command) {
    case 'U':
      // The number of mail indexes to check comes from the message base list, not from `bases`.
      checkUserBase(files, countOf(files, kMessageBaseListName));
      break;
    case 'H':
      checkNextUserEntries(files);
      break;
    case 'M':
      for (unsigned base : bases)
        checkMessageBase(files, base);
      break;
    case 'F':
      for (unsigned base : bases)
        checkFileBase(files, base, options);
      break;
    default:
      checkList(files, command);
  }
}

}  // namespace voziza::fuzz
