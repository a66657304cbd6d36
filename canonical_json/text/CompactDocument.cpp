//===- canonical_json/text/CompactDocument.cpp - Text read compactly ------===//

#include "canonical_json/text/CompactDocument.h"

#include "canonical_json/text/HugePages.h"

#include <algorithm>
#include <cstring>

using namespace llvm;
using namespace qxlower;

/// A whole block of nodes is one huge page.
static_assert(CompactNodeStore::BlockSize * sizeof(CompactNode) ==
                  qxlower::detail::HugePageBytes,
              "a whole block is one huge page");

/// Texts from this size on start with a whole block: their nodes fill much
/// of one, and a huge page costs less than faulting its 4 KiB pages in.
static constexpr uint64_t LargeTextBytes = uint64_t(256) << 10;

/// A block of \p Nodes nodes: a whole one is in huge pages.
static CompactNode *allocateBlock(uint64_t Nodes) {
  return static_cast<CompactNode *>(
      qxlower::detail::allocateRoom(Nodes * sizeof(CompactNode)));
}

static void freeBlock(CompactNode *Block, uint64_t Nodes) {
  qxlower::detail::freeRoom(Block, Nodes * sizeof(CompactNode));
}

CompactNodeStore::CompactNodeStore(CompactNodeStore &&Other) {
  *this = std::move(Other);
}

CompactNodeStore &CompactNodeStore::operator=(CompactNodeStore &&Other) {
  if (this == &Other)
    return *this;
  release();
  blocks = std::move(Other.blocks);
  capacity = Other.capacity;
  count = Other.count;
  current = Other.current;
  next = Other.next;
  limit = Other.limit;
  Other.blocks.clear();
  Other.capacity = 0;
  Other.count = 0;
  Other.current = 0;
  Other.next = Other.limit = nullptr;
  return *this;
}

CompactNodeStore::~CompactNodeStore() { release(); }

void CompactNodeStore::release() {
  // The first block holds the capacity up to a whole block; the others are
  // whole.
  for (size_t I = 0; I < blocks.size(); ++I)
    freeBlock(blocks[I],
              I == 0 ? std::min<uint64_t>(capacity, BlockSize) : BlockSize);
  blocks.clear();
  capacity = 0;
  current = 0;
  next = limit = nullptr;
}

void CompactNodeStore::addBlock(uint64_t Nodes) {
  blocks.push_back(allocateBlock(Nodes));
  capacity += Nodes;
  current = blocks.size() - 1;
  next = blocks.back();
  limit = next + Nodes;
}

void CompactNodeStore::expect(uint64_t TextBytes) {
  if (blocks.empty() && TextBytes >= LargeTextBytes)
    addBlock(BlockSize);
}

bool CompactNodeStore::grow() {
  constexpr uint64_t FirstBlock = 256;
  if (blocks.empty()) {
    addBlock(FirstBlock);
    return true;
  }
  if (capacity < BlockSize) {
    // Only the first block grows by copying, up to a whole block.
    CompactNode *Larger = allocateBlock(capacity * 2);
    std::copy(blocks[0], blocks[0] + capacity, Larger);
    freeBlock(blocks[0], capacity);
    blocks[0] = Larger;
    next = blocks[0] + capacity;
    capacity *= 2;
    limit = blocks[0] + capacity;
    return true;
  }
  // Every block so far is full.
  if (count >= MaxNodes)
    return false;
  if (current + 1 < blocks.size()) {
    // A block kept from the last text, whose pages are mapped already.
    next = blocks[++current];
    limit = next + BlockSize;
    return true;
  }
  addBlock(BlockSize);
  return true;
}

void CompactNodeStore::reset() {
  count = 0;
  if (blocks.empty())
    return;
  size_t Kept = std::min(current + 1, KeptBlocks);
  for (size_t I = Kept; I < blocks.size(); ++I)
    freeBlock(blocks[I], BlockSize);
  blocks.truncate(Kept);
  capacity = std::min<uint64_t>(capacity, Kept * uint64_t(BlockSize));
  current = 0;
  next = blocks[0];
  limit = next + std::min<uint64_t>(capacity, BlockSize);
}

const char *CompactArena::copy(StringRef Bytes) {
  if (Bytes.empty())
    return "";
  char *Copy = room(Bytes.size());
  std::memcpy(Copy, Bytes.data(), Bytes.size());
  return Copy;
}

char *CompactArena::roomElsewhere(size_t Size) {
  if (Size > BlockSize) {
    large.emplace_back(new char[Size]);
    return large.back().get();
  }
  blocks.emplace_back(new char[BlockSize]);
  next = blocks.back().get() + Size;
  left = BlockSize - Size;
  return blocks.back().get();
}
