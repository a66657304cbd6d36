//===- tests/canonical_json/HugePagesTest.cpp - Room for large texts ------===//
//
// Large room: aligned to a huge page and writable to its last byte; and
// the check that tells room handed out again from fresh room, page by
// page, across more pages than one look at the page tables covers.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/text/HugePages.h"

#include "gtest/gtest.h"

#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

using namespace qxlower::detail;

namespace {

TEST(HugePagesTest, LargeRoomIsAlignedAndWritableWhole) {
  for (size_t Bytes :
       {HugePageBytes, HugePageBytes + 5, 3 * HugePageBytes + 4097}) {
    SCOPED_TRACE(Bytes);
    char *Room = static_cast<char *>(allocateRoom(Bytes));
    EXPECT_EQ(uintptr_t(Room) % HugePageBytes, 0u);
    std::memset(Room, 'x', Bytes);
    EXPECT_EQ(Room[Bytes - 1], 'x');
    freeRoom(Room, Bytes);
  }
}

#if defined(__linux__)
TEST(HugePagesTest, TellsRoomMappedAlreadyFromFreshRoom) {
  size_t Page = size_t(sysconf(_SC_PAGESIZE));
  constexpr size_t Pages = 2500;
  void *Mapped = mmap(nullptr, Pages * Page, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(Mapped, MAP_FAILED);
  char *Room = static_cast<char *>(Mapped);
  EXPECT_FALSE(arePagesMapped(Room, Pages * Page));
  // Every page touched but one: the last, one past a look's 1,024, the
  // first.
  for (size_t Untouched : {Pages - 1, size_t(1500), size_t(1024), size_t(0)}) {
    SCOPED_TRACE(Untouched);
    for (size_t P = 0; P < Pages; ++P)
      if (P != Untouched)
        Room[P * Page] = 1;
    EXPECT_FALSE(arePagesMapped(Room, Pages * Page));
    EXPECT_TRUE(arePagesMapped(Room, Untouched * Page));
    madvise(Room, Pages * Page, MADV_DONTNEED);
  }
  std::memset(Room, 1, Pages * Page);
  EXPECT_TRUE(arePagesMapped(Room + 7, Pages * Page - 7));
  // Prefaulted room is mapped without a write.
  madvise(Room, Pages * Page, MADV_DONTNEED);
  prefaultPages(Room, Pages * Page);
#ifdef MADV_POPULATE_WRITE
  EXPECT_TRUE(arePagesMapped(Room, Pages * Page));
#endif
  munmap(Mapped, Pages * Page);
}
#endif

} // namespace
