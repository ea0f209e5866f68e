/*
 * Checks the table that turns host errno values into DOS error numbers.
 */
#include "platform/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace voziza {
namespace {

TEST(DosErrorTest, HostErrorsMapToDosNumbers) {
  struct Case {
    int hostErrno;
    int dosError;
  };
  // Several host errors share one DOS number, so the mapping cannot be reversed: EACCES and EEXIST
  // both give 5.
  const Case cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},   {ENFILE, 4}, {EACCES, 5},
      {EPERM, 5},  {EEXIST, 5},  {EISDIR, 5},   {EROFS, 5},  {EBADF, 6},
      {ENOMEM, 8}, {EXDEV, 17},  {ENOSPC, 101}, {EIO, 5},    {EINVAL, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dosErrorFromErrno(c.hostErrno), c.dosError) << "errno " << c.hostErrno;
  }
}

}  // namespace
}  // namespace voziza
