#include "pack/space_needed.h"

#include "store/mail_index.h"
#include "store/user_file.h"

namespace voziza {

std::int64_t userPackSpaceNeeded(std::uint16_t userCount, std::uint16_t messageBases) {
  const std::uint32_t records = std::uint32_t{userCount} + 1;
  const std::uint32_t bytes =
      records * static_cast<std::uint32_t>(kUserRecordSize) +
      std::uint32_t{messageBases} * records * static_cast<std::uint32_t>(kMailIndexSlotSize);
  return static_cast<std::int32_t>(bytes);
}

std::int64_t messagePackSpaceNeeded(std::uint64_t headerBytes, std::uint64_t textBytes,
                                    std::uint16_t userCount) {
  return static_cast<std::int64_t>(textBytes + headerBytes + mailIndexLength(userCount));
}

std::int64_t filePackSpaceNeeded(std::uint64_t entryFileBytes) {
  return static_cast<std::int32_t>(entryFileBytes);
}

}  // namespace voziza
