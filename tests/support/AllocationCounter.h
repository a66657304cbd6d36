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
#define QX_COUNTS_MALLOC 1
#else
#define QX_COUNTS_MALLOC 0
#endif

namespace qxlower {
namespace testsupport {

/// Heap allocations while \c counting is set.
struct AllocationCounter {
  static inline bool counting = false;
  static inline uint64_t allocations = 0;
  static inline uint64_t bytes = 0;
  /// Whether calls of malloc and its kin are counted, not only operator new.
  static constexpr bool countsMalloc = QX_COUNTS_MALLOC;

  static void count(std::size_t Size) {
    if (counting) {
      ++allocations;
      bytes += Size;
    }
  }
};

} // namespace testsupport
} // namespace qxlower

#if QX_COUNTS_MALLOC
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

void *operator new(std::size_t Size) {
  // Where malloc is counted, the malloc below counts this allocation.
  if (!QX_COUNTS_MALLOC)
    qxlower::testsupport::AllocationCounter::count(Size);
  if (void *Memory = std::malloc(Size ? Size : 1))
    return Memory;
  throw std::bad_alloc();
}

// The replacement pairs operator new with malloc, so delete frees.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void *Memory) noexcept { std::free(Memory); }
void operator delete(void *Memory, std::size_t) noexcept { std::free(Memory); }

#endif // QXLOWER_TESTS_SUPPORT_ALLOCATIONCOUNTER_H
