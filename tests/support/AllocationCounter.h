//===- tests/support/AllocationCounter.h - Counting heap use ----*- C++ -*-===//
//
/// \file
/// Replaces the global operator new and delete with versions that count the
/// allocations made while counting is on, and the most bytes live at once.
/// The replacements are definitions: include this header in exactly one
/// file of a program.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_TESTS_SUPPORT_ALLOCATIONCOUNTER_H
#define QXLOWER_TESTS_SUPPORT_ALLOCATIONCOUNTER_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace qxlower {
namespace testsupport {

/// Heap allocations through operator new while \c counting is set.
struct AllocationCounter {
  static inline bool counting = false;
  static inline uint64_t allocations = 0;
  static inline uint64_t bytes = 0;
  /// Bytes allocated while counting and not freed yet, and the most of
  /// them at any one time.
  static inline uint64_t liveBytes = 0;
  static inline uint64_t peakBytes = 0;

  /// Starts counting from nothing.
  static void start() {
    allocations = bytes = liveBytes = peakBytes = 0;
    counting = true;
  }
};

/// Each block starts with its size and whether it was counted, so that
/// delete can take it off the live bytes; 16 bytes keep the alignment.
struct AllocationHeader {
  uint64_t size;
  uint64_t counted;
};
static_assert(sizeof(AllocationHeader) == 16, "the header keeps alignment");

} // namespace testsupport
} // namespace qxlower

void *operator new(std::size_t Size) {
  using namespace qxlower::testsupport;
  bool Counted = AllocationCounter::counting;
  if (Counted) {
    ++AllocationCounter::allocations;
    AllocationCounter::bytes += Size;
    AllocationCounter::liveBytes += Size;
    if (AllocationCounter::liveBytes > AllocationCounter::peakBytes)
      AllocationCounter::peakBytes = AllocationCounter::liveBytes;
  }
  auto *Header = static_cast<AllocationHeader *>(
      std::malloc(sizeof(AllocationHeader) + Size));
  if (!Header)
    throw std::bad_alloc();
  *Header = {Size, Counted};
  return Header + 1;
}

// The replacement pairs operator new with malloc, so delete frees.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void *Memory) noexcept {
  using namespace qxlower::testsupport;
  if (!Memory)
    return;
  AllocationHeader *Header = static_cast<AllocationHeader *>(Memory) - 1;
  if (Header->counted)
    AllocationCounter::liveBytes -= Header->size;
  std::free(Header);
}
void operator delete(void *Memory, std::size_t) noexcept {
  operator delete(Memory);
}

#endif // QXLOWER_TESTS_SUPPORT_ALLOCATIONCOUNTER_H
