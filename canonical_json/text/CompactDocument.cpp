//===- canonical_json/text/CompactDocument.cpp - Text read compactly ------===//

#include "canonical_json/text/CompactDocument.h"

#include "canonical_json/core/HugePages.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace llvm;
using namespace qxlower;

/// The bytes of a whole block of nodes: one huge page.
static constexpr size_t WholeBlockBytes =
    CompactNodeStore::BlockSize * sizeof(CompactNode);
static_assert(WholeBlockBytes == qxlower::detail::HugePageBytes,
              "a whole block is one huge page");

/// Texts from this size on start with a whole block: their nodes fill much
/// of one, and a huge page costs less than faulting its 4 KiB pages in.
static constexpr uint64_t LargeTextBytes = uint64_t(256) << 10;

static CompactNode *allocateWholeBlock() {
  void *Block = ::operator new(
      WholeBlockBytes, std::align_val_t(qxlower::detail::HugePageBytes));
  qxlower::detail::adviseHugePages(Block, WholeBlockBytes);
  return static_cast<CompactNode *>(Block);
}

static void freeWholeBlock(CompactNode *Block) {
  ::operator delete(Block, std::align_val_t(qxlower::detail::HugePageBytes));
}

CompactNodeStore::CompactNodeStore(CompactNodeStore &&Other) {
  *this = std::move(Other);
}

CompactNodeStore &CompactNodeStore::operator=(CompactNodeStore &&Other) {
  if (this == &Other)
    return *this;
  release();
  blocks = std::move(Other.blocks);
  firstWhole = Other.firstWhole;
  capacity = Other.capacity;
  count = Other.count;
  next = Other.next;
  limit = Other.limit;
  Other.blocks.clear();
  Other.capacity = 0;
  Other.count = 0;
  Other.next = Other.limit = nullptr;
  return *this;
}

CompactNodeStore::~CompactNodeStore() { release(); }

void CompactNodeStore::release() {
  for (size_t I = 0; I < blocks.size(); ++I) {
    if (I == 0 && !firstWhole)
      delete[] blocks[0];
    else
      freeWholeBlock(blocks[I]);
  }
  blocks.clear();
  capacity = 0;
  next = limit = nullptr;
}

void CompactNodeStore::addWholeBlock() {
  blocks.push_back(allocateWholeBlock());
  capacity += BlockSize;
  next = blocks.back();
  limit = next + BlockSize;
}

void CompactNodeStore::expect(uint64_t TextBytes) {
  if (!blocks.empty() || TextBytes < LargeTextBytes)
    return;
  firstWhole = true;
  addWholeBlock();
}

bool CompactNodeStore::grow() {
  constexpr uint64_t FirstBlock = 256;
  if (blocks.empty()) {
    firstWhole = false;
    blocks.push_back(new CompactNode[FirstBlock]);
    capacity = FirstBlock;
    next = blocks[0];
    limit = next + FirstBlock;
    return true;
  }
  if (capacity < BlockSize) {
    // Only the first block grows by copying, up to a whole block's size.
    CompactNode *Larger = new CompactNode[capacity * 2];
    std::copy(blocks[0], blocks[0] + capacity, Larger);
    delete[] blocks[0];
    blocks[0] = Larger;
    next = blocks[0] + capacity;
    capacity *= 2;
    limit = blocks[0] + capacity;
    return true;
  }
  if (capacity >= MaxNodes)
    return false;
  addWholeBlock();
  return true;
}

void CompactNodeStore::reset() {
  count = 0;
  if (blocks.empty())
    return;
  for (size_t I = 1; I < blocks.size(); ++I)
    freeWholeBlock(blocks[I]);
  blocks.truncate(1);
  capacity = std::min<uint64_t>(capacity, BlockSize);
  next = blocks[0];
  limit = next + capacity;
}

const char *CompactArena::copy(StringRef Bytes) {
  if (Bytes.size() > left) {
    size_t Size = std::max(BlockSize, Bytes.size());
    blocks.emplace_back(new char[Size]);
    next = blocks.back().get();
    left = Size;
  }
  char *Copy = next;
  std::memcpy(Copy, Bytes.data(), Bytes.size());
  next += Bytes.size();
  left -= Bytes.size();
  return Copy;
}
