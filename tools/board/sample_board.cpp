/*
 * Generates a whole sample board from a seed and writes it through BoardWriter. writeSampleBoard
 * makes one Random and passes it down by reference, so adding, removing or moving a draw changes
 * what the later draws return and with it the rest of the board. The users are generated, sorted
 * and written before the messages, because they serve as senders and addressees. Each base's files
 * are written as soon as they are generated, while the list of bases is collected and written
 * after the loop.
 */
#include "board/sample_board.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "board/board_writer.h"
#include "platform/kit_text.h"

namespace voziza::board {
namespace {

const char* const kFirstNames[] = {"John", "Mary",  "ADAM",  "bob",  "Linda", "Karl",
                                   "Sue",  "Peter", "Olga",  "zack", "Ian",   "Nina",
                                   "Erik", "Dave",  "Hanna", "Ulf",  "Vera",  "Walt"};
const char* const kLastNames[] = {"Smith", "Jones", "Berg",   "Miller", "Quinn", "Young",
                                  "Evans", "Fox",   "Garcia", "Hale",   "Irwin", "Kent"};
const char* const kWords[] = {"the",  "board", "file",  "upload", "modem",  "night", "baud",
                              "door", "game",  "sysop", "reply",  "thanks", "new",   "echo"};

// Deterministic on every platform: the engine is fixed by the standard, and
// ranges are taken from its output directly.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // bound must be above 0. The result runs from 0 to bound - 1.
  int below(int bound) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(bound)); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  std::mt19937 engine_;
};

std::string dateText(const CalendarDate& today, int daysFromToday, char separator) {
  // Going through the day number carries the offset over month and year ends: one day before 1
  // March 1993 gives 02-28-93.
  CalendarDate date = calendarDateOf(std::int64_t{dayNumberOf(today)} + daysFromToday);
  char text[16];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", date.month, separator, date.day, separator,
                date.year % 100);
  return text;
}

std::string userName(Random& random, int number) {
  std::string name = std::string(random.pick(kFirstNames)) + " " + random.pick(kLastNames);
  if (random.chance(30)) name += " " + std::to_string(number);
  // A leading digit sorts before the letters, and the letter index passes such a name over when it
  // looks for a match.
  if (random.chance(3)) name = std::to_string(number % 10) + "TH " + name;
  // The name field holds 20 bytes: 4TH Linda Miller 1234 has 21 and loses its last digit.
  return name.substr(0, 20);
}

std::vector<User> sampleUsers(Random& random, const SampleOptions& options) {
  std::vector<User> users;
  for (int i = 1; i <= options.users; ++i) {
    User user;
    user.name = userName(random, i);
    int kind = random.below(100);
    // Of 100 users about 6 have a zero date, 3 a date 1 to 20 days ahead, 16 one 31 to 630 days
    // back and 75 one 0 to 28 days back; 29 and 30 days back do not occur.
    if (kind < 6) {
      user.lastCallDate = "00-00-00";
    } else if (kind < 9) {
      user.lastCallDate = dateText(options.today, 1 + random.below(20), '-');
    } else if (kind < 25) {
      user.lastCallDate = dateText(options.today, -31 - random.below(600), '-');
    } else {
      user.lastCallDate = dateText(options.today, -random.below(29), '-');
    }
    if (random.chance(8)) user.deleteMark = "D";
    user.text10a = "555-" + std::to_string(1000 + random.below(9000));
    user.text1a = random.chance(50) ? "Y" : "N";
    user.text18 = std::string(random.pick(kLastNames)) + " St " + std::to_string(i);
    user.text30a = "Somewhere, OR";
    user.text35 = "password-hash-" + std::to_string(random.below(100000));
    user.number2a = static_cast<std::uint16_t>(random.below(65536));
    user.number2b = static_cast<std::uint16_t>(random.below(500));
    for (auto& n : user.number1)
      n = static_cast<std::uint8_t>(random.below(256));
    // 16777216 is 2 to the 24th, so the values span the 3 bytes that userRecord stores.
    user.number3 = static_cast<std::uint32_t>(random.below(16777216));
    user.text30b = "ANSI";
    for (int b = 0; b < 75; ++b)
      user.tail.push_back(static_cast<std::uint8_t>(random.below(256)));
    users.push_back(user);
  }
  return users;
}

std::string messageText(Random& random) {
  // About 2 in 100 texts have 9000 to 9999 bytes, the others 40 to 1939.
  int length = random.chance(2) ? 9000 + random.below(1000) : 40 + random.below(1900);
  std::string text;
  while (static_cast<int>(text.size()) < length) {
    text += random.pick(kWords);
    text += random.chance(10) ? "\r\n" : " ";
  }
  // The loop stops at or past the length, so the cut can fall inside a word or between CR and LF.
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::vector<Message> sampleMessages(Random& random, const SampleOptions& options,
                                    const std::vector<User>& users, int count) {
  std::vector<Message> messages;
  for (int i = 1; i <= count; ++i) {
    Message message;
    message.from =
        users.empty()
            ? "SYSOP"
            : users[static_cast<std::size_t>(random.below(static_cast<int>(users.size())))].name;
    // About 15 in 100 go to ALL, 5 to @USER and the rest to a user. Without users the rest keep
    // the default, ALL.
    int addressee = random.below(100);
    if (addressee < 15) {
      message.to = random.chance(50) ? "ALL" : "All";
    } else if (addressee < 20) {
      message.to = random.chance(50) ? "@USER" : "@user";
    } else if (!users.empty()) {
      message.to =
          users[static_cast<std::size_t>(random.below(static_cast<int>(users.size())))].name;
      // Addressed in another letter case (still the user), or with a blank
      // behind the name (nobody).
      if (random.chance(10)) {
        for (char& c : message.to)
          c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      } else if (random.chance(5) && message.to.size() < 20) {
        message.to += " ";
      }
    }
    int kind = random.below(100);
    if (kind < 8) {
      message.status = "D";
    } else if (kind < 30) {
      message.status = "P";
    }
    message.readFlag = random.chance(55) ? "Y" : "N";
    int age = random.below(100);
    // About 20 in 100 are 31 to 330 days old, 3 are dated 1 to 5 days ahead and 77 are 0 to 28
    // days old.
    int days =
        age < 20 ? -31 - random.below(300) : (age < 23 ? 1 + random.below(5) : -random.below(29));
    message.date = dateText(options.today, days, '-');
    message.text40 = std::string("Re: ") + random.pick(kWords) + " " + random.pick(kWords);
    message.text10 = "12:" + std::to_string(10 + random.below(50));
    for (int b = 0; b < 29; ++b)
      message.tail.push_back(static_cast<std::uint8_t>(random.below(256)));
    // The text is generated either way, so the flag does not shift later draws; messageBase leaves
    // it out of the text file.
    message.noText = random.chance(2);
    message.text = messageText(random);
    messages.push_back(message);
  }
  return messages;
}

std::vector<MailEntry> sampleMailIndex(Random& random, int users, int messages) {
  std::vector<MailEntry> entries;
  for (int i = 1; i <= users; ++i) {
    MailEntry entry;
    int kind = random.below(100);
    if (kind < 15) {
      entry.pointer = 0;
    } else if (kind < 20) {
      // Read up to the last message.
      entry.pointer = static_cast<std::uint16_t>(messages);
    } else {
      // The + 1 lets the pointer reach the last message and keeps the bound above 0 when there are
      // none.
      entry.pointer = static_cast<std::uint16_t>(random.below(messages + 1));
    }
    entry.newMail = static_cast<std::uint8_t>(random.below(12));
    entries.push_back(entry);
  }
  return entries;
}

// A DOS base name of at most eight characters: the word, cut where the
// entry's number needs the room.
std::string fileBaseName(const char* word, int number) {
  std::string digits = std::to_string(number);
  // upload with 123 becomes uploa123. The words hold no digits, so different numbers give
  // different names. The number must have at most 8 digits, or the length wraps around and nothing
  // is cut.
  return std::string(word).substr(0, 8 - digits.size()) + digits;
}

void writeFileBase(Random& random, const SampleOptions& options, BoardWriter& writer, int base) {
  std::vector<FileEntry> entries;
  for (int i = 1; i <= options.entriesIn(base); ++i) {
    FileEntry entry;
    std::string name = fileBaseName(random.pick(kWords), i);
    for (char& c : name)
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    std::string extension = random.chance(70) ? ".ZIP" : (random.chance(50) ? ".TXT" : ".ARJ");
    std::string directory = "C:\\FILES\\AREA" + std::to_string(base) + "\\";
    entry.filePath = directory + name + extension;
    if (random.chance(8)) entry.deleteMark = "D";
    // About 1 entry in 10 is listed without a file on disk; this does not depend on the deletion
    // mark.
    bool missing = random.chance(10);
    if (!missing) {
      // Some files lie on disk in lower case, as a DOS board never sees it.
      std::string onDisk = name + extension;
      if (random.chance(10)) {
        for (char& c : onDisk)
          c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      }
      std::string content = "contents of " + name;
      writer.writeFile(directory + onDisk, Bytes(content.begin(), content.end()));
    }
    entry.text40a = std::string("A ") + random.pick(kWords) + " for the " + random.pick(kWords);
    entry.text40b = "Uploaded by the sysop";
    entry.fileDate = dateText(options.today, -random.below(2000), '-');
    entry.text20 = "SYSOP";
    entry.text10 = std::to_string(random.below(100)) + " DLs";
    entry.number3 = static_cast<std::uint32_t>(1000 + random.below(2000000));
    for (int b = 0; b < 6; ++b)
      entry.tail.push_back(static_cast<std::uint8_t>(random.below(256)));
    entries.push_back(entry);
  }
  writer.writeDataFile("ZPFILES." + std::to_string(base), fileEntries(entries));
}

// record takes the mark first and the name second, which fits bulletinRecord and doorRecord.
std::vector<Bytes> listOf(int count, Bytes (*record)(std::string_view, std::string_view),
                          const char* word) {
  std::vector<Bytes> records;
  for (int i = 1; i <= count; ++i) {
    // Every fourth item was deleted on the board.
    records.push_back(record(i % 4 == 0 ? "D" : "", std::string(word) + std::to_string(i)));
  }
  return records;
}

}  // namespace

void writeSampleBoard(const std::string& root, const SampleOptions& options) {
  Random random(options.seed);
  BoardWriter writer(root);
  writer.writeTerminal();
  writer.writeScript();
  writer.writeConfiguration();

  // As the last user base pack left them: in name order, with the letter index.
  std::vector<User> users = sampleUsers(random, options);
  // Must come before packedUserFile, which takes the first match for each letter and so relies on
  // name order. Compares the 20 characters that are stored, in upper case; equal names keep the
  // order they were made in.
  std::stable_sort(users.begin(), users.end(), [](const User& a, const User& b) {
    return upperCase(a.name.substr(0, 20)) < upperCase(b.name.substr(0, 20));
  });
  writer.writeDataFile("ZPUSER.DAT", packedUserFile(users));

  std::vector<Bytes> messageBaseList;
  for (int base = 1; base <= options.messageBases; ++base) {
    // An interval of 0 marks nothing and keeps the remainder from dividing by zero; 3 marks bases
    // 3, 6, 9 and so on. A marked base still gets its files.
    const bool deleted =
        options.deletedMessageBaseInterval > 0 && base % options.deletedMessageBaseInterval == 0;
    messageBaseList.push_back(
        messageBaseRecord("", deleted ? "D" : "", "Base " + std::to_string(base)));
    const int messages = options.messagesIn(base);
    MessageBaseFiles files = messageBase(sampleMessages(random, options, users, messages));
    writer.writeDataFile("ZPHEADER." + std::to_string(base), files.headers);
    writer.writeDataFile("ZPMSG." + std::to_string(base), files.texts);
    // Takes the same message count as the headers, so that no pointer goes past the last message.
    writer.writeDataFile("ZPINDEX." + std::to_string(base),
                         mailIndex(sampleMailIndex(random, options.users, messages)));
  }
  writer.writeDataFile("ZPMBASE.DAT", recordFile(kListRecordSize, messageBaseList));

  std::vector<Bytes> fileBaseList;
  for (int base = 1; base <= options.fileBases; ++base) {
    const bool deleted =
        options.deletedFileBaseInterval > 0 && base % options.deletedFileBaseInterval == 0;
    fileBaseList.push_back(fileBaseRecord(deleted ? "D" : "", "Area " + std::to_string(base)));
    writeFileBase(random, options, writer, base);
  }
  writer.writeDataFile("ZPFBASE.DAT", recordFile(kListRecordSize, fileBaseList));

  writer.writeDataFile(
      "ZPBLTS.DAT", recordFile(kListRecordSize, listOf(options.bulletins, bulletinRecord, "News")));
  // Door records are 185 bytes, not the 115 of the other lists, so record 0 must have that size
  // too.
  writer.writeDataFile("ZPDOORS.DAT",
                       recordFile(kDoorRecordSize, listOf(options.doors, doorRecord, "Door")));
}

}  // namespace voziza::board
