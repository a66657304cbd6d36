//===- node/src/StringBlocks.cpp - Memory for external strings ------------===//

#include "StringBlocks.h"

using namespace qxlower;
using namespace qxlower::node;

// Recycles memory blocks under a mutex, within a fixed byte budget. keptBytes is the sum of the
// kept capacities and stays within this bound; blocks are added at the back and dropped from the
// front.
static constexpr size_t MaxKeptBytes = size_t(64) << 20;

StringBlock StringBlocks::take(size_t Bytes) {
  {
    std::lock_guard<std::mutex> Guard(lock);
    // The latest given back first: its pages are the likeliest in cache.
    for (size_t I = kept.size(); I-- != 0;) {
      // A request for 100 KiB takes a kept 200 KiB block but passes over a 300 KiB one.
      if (kept[I].capacity < Bytes || kept[I].capacity / 2 > Bytes)
        continue;
      StringBlock Block = std::move(kept[I]);
      kept.erase(kept.begin() + I);
      keptBytes -= Block.capacity;
      return Block;
    }
  }
  StringBlock Block;
  Block.bytes.reset(new char[Bytes]);
  Block.capacity = Bytes;
  return Block;
}

void StringBlocks::give(StringBlock Block) {
  if (Block.capacity > MaxKeptBytes)
    return;
  std::lock_guard<std::mutex> Guard(lock);
  size_t Drop = 0;
  // Ends at the latest with nothing kept, as the block alone fits.
  while (Block.capacity > MaxKeptBytes - keptBytes)
    keptBytes -= kept[Drop++].capacity;
  kept.erase(kept.begin(), kept.begin() + Drop);
  keptBytes += Block.capacity;
  kept.push_back(std::move(Block));
}
