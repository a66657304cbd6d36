//===- driver/ProcessAllocator.cpp - The generator's allocations ----------===//
//
// The allocation policy of the quillex-opcode-catalog process, and of no
// other: it allocates a few hundred kilobytes, writes them out and exits.
// operator new takes memory in order from blocks of 1 MiB, and operator
// delete gives nothing back: the process's exit returns it all. That saves
// the heap's bookkeeping on each of its allocations, most of them before
// main. Linked into the generator's executable alone: the library, the
// tests and the memcheck build keep the standard allocator.
//
//===----------------------------------------------------------------------===//

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t BlockSize = std::size_t(1) << 20;
constexpr std::size_t Alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// Constant-initialized, so usable by the first static constructor. No lock
// guards them: the generator runs on one thread from its first static
// constructor to its exit, and nothing it calls in LLVM Support starts
// another (no thread pool, no signal-handling thread that allocates).
char *Cursor = nullptr;
char *BlockEnd = nullptr;

void *allocate(std::size_t Size) {
  // A size that wraps when rounded up is more than malloc can ever give:
  // it ends the process as running out of memory does.
  if (Size > SIZE_MAX - (Alignment - 1))
    std::abort();
  Size = std::max((Size + Alignment - 1) & ~(Alignment - 1), Alignment);
  if (static_cast<std::size_t>(BlockEnd - Cursor) < Size) {
    std::size_t Bytes = std::max(Size, BlockSize);
    // Running out of memory ends the process.
    Cursor = static_cast<char *>(std::malloc(Bytes));
    if (!Cursor)
      std::abort();
    BlockEnd = Cursor + Bytes;
  }
  void *Memory = Cursor;
  Cursor += Size;
  return Memory;
}

} // namespace

void *operator new(std::size_t Size) { return allocate(Size); }
void *operator new[](std::size_t Size) { return allocate(Size); }
void operator delete(void *) noexcept {}
void operator delete[](void *) noexcept {}
void operator delete(void *, std::size_t) noexcept {}
void operator delete[](void *, std::size_t) noexcept {}
