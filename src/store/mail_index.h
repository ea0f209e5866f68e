// ZPINDEX.n, the mail index of message base n: 3-byte slots. Slot 0 holds
// the entry count C in bytes 0-1 (the packers write it 3 bytes wide); slot i
// is the entry of user record i: the mail pointer (the last message read, 2
// bytes) and the new-mail count (1 byte). Every access is one integer at its
// byte position.
#pragma once

#include <cstdint>

#include "store/record_file.h"

namespace voziza {

constexpr std::uint64_t kMailIndexSlotSize = 3;
// A new-mail count stops here: it is one byte wide.
constexpr std::uint8_t kMostNewMail = 255;

inline std::uint64_t mailPointerPosition(std::uint64_t entry) {
  return kMailIndexSlotSize * entry;
}
inline std::uint64_t newMailPosition(std::uint64_t entry) {
  return kMailIndexSlotSize * entry + 2;
}
// The length of a mail index with one entry per user of a user base of `users`.
inline std::uint64_t mailIndexLength(std::uint64_t users) {
  return kMailIndexSlotSize * (users + 1);
}

inline std::uint16_t readMailPointer(RecordFile& index, std::uint64_t entry) {
  return static_cast<std::uint16_t>(index.readInteger(mailPointerPosition(entry), 2));
}
inline std::uint8_t readNewMail(RecordFile& index, std::uint64_t entry) {
  return static_cast<std::uint8_t>(index.readInteger(newMailPosition(entry), 1));
}
inline void writeMailPointer(RecordFile& index, std::uint64_t entry, std::uint16_t pointer) {
  index.writeInteger(pointer, mailPointerPosition(entry), 2);
}
inline void writeNewMail(RecordFile& index, std::uint64_t entry, std::uint8_t count) {
  index.writeInteger(count, newMailPosition(entry), 1);
}
// The packers' header: the count as a 3-byte integer at byte 0.
inline void writeMailIndexCount(RecordFile& index, std::uint32_t count) {
  index.writeInteger(static_cast<std::int32_t>(count), 0, 3);
}

}  // namespace voziza
