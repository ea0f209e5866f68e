#include "pack/space_needed.h"

#include <gtest/gtest.h>

#include "pack/file/file_pack_space.h"
#include "pack/message/message_pack_space.h"
#include "pack/user/user_pack_space.h"

namespace voziza {
namespace {

// What a file takes on a disk: whole blocks, and past twelve of them the
// blocks that map them (one per B data blocks and one per B x B, where B is
// the block numbers a block holds, and three more).
TEST(SpaceNeededTest, AFileTakesWholeBlocksAndTheBlocksThatMapThem) {
  struct Case {
    std::uint64_t bytes;
    std::int64_t blockSize;
    std::int64_t onDisk;
  };
  const Case cases[] = {
      {0, 4096, 0},
      {1, 4096, 4096},
      {4096, 4096, 4096},
      {4097, 4096, 2 * 4096},
      {12 * 1024, 1024, 12 * 1024},
      // 13 blocks of 1 KiB, which holds 256 block numbers: 13 + 1 + 1 + 3.
      {12 * 1024 + 1, 1024, 18 * 1024},
      // 8,160 blocks (32,767 users' ZPUSER.DAT): 8,160 + 32 + 1 + 3.
      {32768ull * 255, 1024, (8160 + 32 + 1 + 3) * 1024},
      // 2,040 blocks of 4 KiB, which holds 1,024: 2,040 + 2 + 1 + 3.
      {32768ull * 255, 4096, (2040 + 2 + 1 + 3) * 4096ll},
      // A disk that counts bytes keeps no map.
      {32768ull * 255, 1, 32768ll * 255},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bytesOnDisk(c.bytes, c.blockSize), c.onDisk) << c.bytes << " in " << c.blockSize;
}

// The room is never less than what the board's figure counts of the new
// files, and the journal and the directory come on top.
TEST(SpaceNeededTest, ThePacksCountTheirNewFilesTheJournalAndTheDirectory) {
  // 99 users and 2 bases, counted in bytes: the board's 26,100 and 6 more.
  EXPECT_EQ(userPackSpaceNeeded(99, 2), 26100);
  EXPECT_EQ(userPackRoom(99, 2, 1), 26106);
  // In 4 KiB blocks: 7 for the users, one per index, the journal, the directory.
  EXPECT_EQ(userPackRoom(99, 2, 4096), 11 * 4096);
  // Headers for 10 messages (1,540 bytes), 5,000 bytes of texts, an index
  // for 3 users: 2 + 5 + 1 + 1 + 1 blocks of 1 KiB.
  EXPECT_EQ(messagePackRoom(10, 5000, 3, 1024), 10 * 1024);
  EXPECT_EQ(messagePackRoom(0, 0, 0, 1024), 4 * 1024);  // no text: no block for it
  // ZPFILES.n for 4 entries: 1,050 bytes, 2 blocks; the journal; the directory.
  EXPECT_EQ(filePackRoom(4, 1024), 4 * 1024);
  EXPECT_EQ(filePackSpaceNeeded(1050), 1050);
}

}  // namespace
}  // namespace voziza
