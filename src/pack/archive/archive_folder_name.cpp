/*
 * Builds the names of archive folders and takes them apart again. A name is cut at a fixed place,
 * the end of its time part: the part before it is checked against a shape, the rest is split into
 * command letter and attempt. Finding a free attempt and ordering folders both rest on that split,
 * so a change to how names are built must be made in the parsing too.
 */
#include "pack/archive/archive_folder_name.h"

#include <cstdio>
#include <tuple>

namespace voziza {
namespace {

// "2026-12-20T03-15-00-": the part every name begins with.
constexpr std::size_t kTimeLength = 20;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Checks the shape only, not whether the digits make a real date, and leaves what follows the
// first 20 characters to splitRest.
bool isTimePart(std::string_view name) {
  static constexpr std::string_view kShape = "dddd-dd-ddTdd-dd-dd-";
  if (name.size() < kTimeLength) return false;
  for (std::size_t i = 0; i < kTimeLength; ++i) {
    if (kShape[i] == 'd' ? !isDigit(name[i]) : name[i] != kShape[i]) return false;
  }
  return true;
}

// The command letter and the attempt behind the time.
bool splitRest(std::string_view rest, std::string_view& command, unsigned& attempt) {
  if (rest.empty() || rest[0] < 'A' || rest[0] > 'Z') return false;
  command = rest.substr(0, 1);
  attempt = 1;
  if (rest.size() == 1) return true;
  // Behind the letter only a hyphen and one to five digits without a leading zero will do, as in
  // M-2 or M-10. Five digits keep the sum below at 99999 or less.
  if (rest[1] != '-' || rest.size() < 3 || rest.size() > 7 || rest[2] == '0') return false;
  attempt = 0;
  for (char c : rest.substr(2)) {
    if (!isDigit(c)) return false;
    attempt = attempt * 10 + static_cast<unsigned>(c - '0');
  }
  // M-1 is refused, because the first attempt is written without a number.
  return attempt >= 2;
}

}  // namespace

std::string archiveFolderName(const WallTime& time, std::string_view command, unsigned attempt) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d-%02d-%02d-", time.date.year,
                time.date.month, time.date.day, time.hour, time.minute, time.second);
  std::string name = text + std::string(command);
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name;
}

unsigned firstFreeAttempt(const std::vector<std::string>& names, const WallTime& time) {
  // With an empty command and attempt 1 the name is just the time part, which serves as the prefix
  // to look for. If that second already has F and M-2, the highest attempt is 2 and the answer is
  // 3; with no folder of that second it is 1.
  const std::string second = archiveFolderName(time, "", 1);
  unsigned highest = 0;
  for (const std::string& name : names) {
    std::string_view command;
    unsigned attempt = 0;
    if (name.compare(0, kTimeLength, second) == 0 && isTimePart(name) &&
        splitRest(std::string_view(name).substr(kTimeLength), command, attempt) &&
        attempt > highest)
      highest = attempt;
  }
  return highest + 1;
}

bool isArchiveFolderName(std::string_view name) {
  std::string_view command;
  unsigned attempt = 0;
  return isTimePart(name) && splitRest(name.substr(kTimeLength), command, attempt);
}

bool archiveFolderBefore(std::string_view a, std::string_view b) {
  if (!isArchiveFolderName(a) || !isArchiveFolderName(b)) return a < b;
  std::string_view commandA, commandB;
  unsigned attemptA = 0, attemptB = 0;
  splitRest(a.substr(kTimeLength), commandA, attemptA);
  splitRest(b.substr(kTimeLength), commandB, attemptB);
  // The attempt is compared before the letter, so in one second U comes before M-2, although M
  // sorts before U as text.
  return std::tuple(a.substr(0, kTimeLength), attemptA, commandA) <
         std::tuple(b.substr(0, kTimeLength), attemptB, commandB);
}

}  // namespace voziza
