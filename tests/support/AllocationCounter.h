//===- tests/support/AllocationCounter.h - Counting heap use ----*- C++ -*-===//
//
/// \file
/// Counts the heap allocations made while counting is on: every call of
/// malloc, calloc, realloc, memalign and aligned_alloc where the C library
/// lets a program replace them (glibc, without AddressSanitizer), and every
/// global operator new everywhere. The replacements are definitions:
/// include this header in exactly one file of a program.
///
/// glibc lets a program define malloc and its kin and keeps its own under
/// the names __libc_malloc etc., which the replacements call. Elsewhere
/// (mingw-w64's msvcrt, whose malloc a program cannot replace, and under
/// AddressSanitizer, whose runtime defines malloc itself) only operator new
/// is counted: code that calls malloc directly goes uncounted there.
///
/// The most bytes live at once is kept for operator new alone, aligned or
/// not: each of its blocks starts with its size, so that delete can take
/// it off.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_TESTS_SUPPORT_ALLOCATIONCOUNTER_H
#define QXLOWER_TESTS_SUPPORT_ALLOCATIONCOUNTER_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifndef __has_feature
#define __has_feature(Feature) 0
#endif

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) &&                    \
    !__has_feature(address_sanitizer)
#define QXLOWER_COUNTS_MALLOC 1
#else
#define QXLOWER_COUNTS_MALLOC 0
#endif

namespace qxlower {
namespace testsupport {

/// Heap allocations while \c counting is set.
struct AllocationCounter {
  static inline bool counting = false;
  static inline uint64_t allocations = 0;
  static inline uint64_t bytes = 0;
  /// Bytes from operator new while counting and not freed yet, and the
  /// most of them at any one time.
  static inline uint64_t liveBytes = 0;
  static inline uint64_t peakBytes = 0;
  /// Whether calls of malloc and its kin are counted, not only operator new.
  static constexpr bool countsMalloc = QXLOWER_COUNTS_MALLOC;

  static void count(std::size_t Size) {
    if (counting) {
      ++allocations;
      bytes += Size;
    }
  }

  /// Starts counting from nothing.
  static void start() {
    allocations = bytes = liveBytes = peakBytes = 0;
    counting = true;
  }
};

/// Each block of operator new starts with its size and whether it was
/// counted; 16 bytes keep the alignment.
struct AllocationHeader {
  uint64_t size;
  uint64_t counted;
};
static_assert(sizeof(AllocationHeader) == 16, "the header keeps alignment");

} // namespace testsupport
} // namespace qxlower

#if QXLOWER_COUNTS_MALLOC
// noexcept, as glibc declares them for C++.
extern "C" {
void *__libc_malloc(std::size_t Size);
void *__libc_calloc(std::size_t Count, std::size_t Size);
void *__libc_realloc(void *Memory, std::size_t Size);
void *__libc_memalign(std::size_t Alignment, std::size_t Size);

void *malloc(std::size_t Size) noexcept {
  qxlower::testsupport::AllocationCounter::count(Size);
  return __libc_malloc(Size);
}
void *calloc(std::size_t Count, std::size_t Size) noexcept {
  qxlower::testsupport::AllocationCounter::count(Count * Size);
  return __libc_calloc(Count, Size);
}
void *realloc(void *Memory, std::size_t Size) noexcept {
  qxlower::testsupport::AllocationCounter::count(Size);
  return __libc_realloc(Memory, Size);
}
void *memalign(std::size_t Alignment, std::size_t Size) noexcept {
  qxlower::testsupport::AllocationCounter::count(Size);
  return __libc_memalign(Alignment, Size);
}
void *aligned_alloc(std::size_t Alignment, std::size_t Size) noexcept {
  qxlower::testsupport::AllocationCounter::count(Size);
  return __libc_memalign(Alignment, Size);
}
}
#endif

namespace qxlower {
namespace testsupport {

/// Counts a block of operator new, live until its delete; returns whether
/// it was counted.
inline bool countNew(std::size_t Size) {
  bool Counted = AllocationCounter::counting;
  AllocationCounter::count(Size);
  if (Counted) {
    AllocationCounter::liveBytes += Size;
    if (AllocationCounter::liveBytes > AllocationCounter::peakBytes)
      AllocationCounter::peakBytes = AllocationCounter::liveBytes;
  }
  return Counted;
}

/// Memory for operator new, counted there once with the size asked for.
inline void *uncountedMalloc(std::size_t Size) {
#if QXLOWER_COUNTS_MALLOC
  return __libc_malloc(Size);
#else
  return std::malloc(Size);
#endif
}

/// What an aligned block of operator new keeps before it: the block of
/// malloc it lies in, its size, and whether it was counted.
struct AlignedHeader {
  void *memory;
  uint64_t size;
  uint64_t counted;
};

} // namespace testsupport
} // namespace qxlower

void *operator new(std::size_t Size, std::align_val_t Alignment) {
  using namespace qxlower::testsupport;
  bool Counted = countNew(Size);
  std::size_t Align = std::size_t(Alignment);
  void *Memory = uncountedMalloc(sizeof(AlignedHeader) + Align + Size);
  if (!Memory)
    throw std::bad_alloc();
  uintptr_t Block =
      (uintptr_t(Memory) + sizeof(AlignedHeader) + Align - 1) & ~(Align - 1);
  reinterpret_cast<AlignedHeader *>(Block)[-1] = {Memory, Size, Counted};
  return reinterpret_cast<void *>(Block);
}

void operator delete(void *Block, std::align_val_t) noexcept {
  using namespace qxlower::testsupport;
  if (!Block)
    return;
  AlignedHeader Header = static_cast<AlignedHeader *>(Block)[-1];
  if (Header.counted)
    AllocationCounter::liveBytes -= Header.size;
  std::free(Header.memory);
}
void operator delete(void *Block, std::size_t,
                     std::align_val_t Alignment) noexcept {
  operator delete(Block, Alignment);
}

void *operator new(std::size_t Size) {
  using namespace qxlower::testsupport;
  bool Counted = countNew(Size);
  void *Memory = uncountedMalloc(sizeof(AllocationHeader) + Size);
  if (!Memory)
    throw std::bad_alloc();
  auto *Header = static_cast<AllocationHeader *>(Memory);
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
