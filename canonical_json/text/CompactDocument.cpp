//===- canonical_json/text/CompactDocument.cpp - Text read compactly ------===//

#include "canonical_json/text/CompactDocument.h"

#include <algorithm>
#include <cstring>

using namespace llvm;
using namespace qxlower;

bool CompactNodeStore::grow() {
  constexpr uint64_t FirstBlock = 256;
  if (blocks.empty()) {
    blocks.emplace_back(new CompactNode[FirstBlock]);
    capacity = FirstBlock;
    next = blocks[0].get();
    limit = next + FirstBlock;
    return true;
  }
  if (capacity < BlockSize) {
    // Only the first block grows by copying, up to 1 MiB.
    std::unique_ptr<CompactNode[]> Larger(new CompactNode[capacity * 2]);
    std::copy(blocks[0].get(), blocks[0].get() + capacity, Larger.get());
    blocks[0] = std::move(Larger);
    next = blocks[0].get() + capacity;
    capacity *= 2;
    limit = blocks[0].get() + capacity;
    return true;
  }
  if (capacity >= MaxNodes)
    return false;
  blocks.emplace_back(new CompactNode[BlockSize]);
  capacity += BlockSize;
  next = blocks.back().get();
  limit = next + BlockSize;
  return true;
}

void CompactNodeStore::reset() {
  count = 0;
  if (blocks.empty())
    return;
  blocks.truncate(1);
  capacity = std::min<uint64_t>(capacity, BlockSize);
  next = blocks[0].get();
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
