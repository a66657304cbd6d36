//===- tests/support/AllocationCounter.h - Counting heap use ----*- C++ -*-===//
//
/// \file
/// Replaces the global operator new and delete with versions that count the
/// allocations made while counting is on. The replacements are definitions:
/// include this header in exactly one file of a program.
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
};

} // namespace testsupport
} // namespace qxlower

void *operator new(std::size_t Size) {
  using qxlower::testsupport::AllocationCounter;
  if (AllocationCounter::counting) {
    ++AllocationCounter::allocations;
    AllocationCounter::bytes += Size;
  }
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
