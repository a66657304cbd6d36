//===- tests/canonical_json/CompactNodeStoreTest.cpp - Kept node blocks ---===//
//
// The node store read text after text: the blocks a text filled serve the
// next one, whose nodes read back as written, and what is kept stays
// bounded.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/text/CompactDocument.h"

#include "gtest/gtest.h"

#include <vector>

using namespace qxlower;

namespace {

constexpr uint64_t Block = CompactNodeStore::BlockSize;

/// Fills \p Store with \p Count nodes, each holding its index as its size.
void fill(CompactNodeStore &Store, uint64_t Count) {
  for (uint64_t I = 0; I < Count; ++I)
    ASSERT_TRUE(
        Store.push_back(CompactNode::view(CompactNode::String, nullptr, I)));
}

/// The first index whose node does not hold its index, or Count.
uint64_t firstWrong(const CompactNodeStore &Store, uint64_t Count) {
  for (uint64_t I = 0; I < Count; ++I)
    if (Store[uint32_t(I)].size() != I)
      return I;
  return Count;
}

TEST(CompactNodeStoreTest, KeepsTheBlocksTheLastTextFilledUpToABound) {
  struct Text {
    uint64_t nodes;
    /// Room kept once the store is reset after it, in blocks.
    uint64_t keptBlocks;
  };
  const Text Texts[] = {
      {Block / 2 + 3, 1},   // the first block, grown by doubling
      {3 * Block + 17, 4},  // the first block whole, and three more
      {2 * Block - 1, 2},   // fewer: the unused one given back
      {4 * Block, 4},       // more than kept: two fresh, all full
      {20 * Block + 1, 16}, // beyond the bound: the rest given back
      {100, 1},             // a small text after a large one
      {5 * Block + 2, 6},
  };
  CompactNodeStore Store;
  std::vector<const CompactNode *> Before;
  for (const Text &T : Texts) {
    SCOPED_TRACE(T.nodes);
    fill(Store, T.nodes);
    EXPECT_EQ(firstWrong(Store, T.nodes), T.nodes);
    // A block kept from the last text is the one now filled there.
    for (size_t B = 1; B < Before.size() && B * Block < T.nodes; ++B)
      EXPECT_EQ(&Store[uint32_t(B * Block)], Before[B]) << "block " << B;
    Before.clear();
    for (uint64_t B = 0; B * Block < T.nodes; ++B)
      Before.push_back(&Store[uint32_t(B * Block)]);
    Store.reset();
    EXPECT_EQ(Store.size(), 0u);
    EXPECT_EQ(Store.reservedNodes(), T.keptBlocks * Block);
    Before.resize(std::min<size_t>(Before.size(), T.keptBlocks));
  }
}

TEST(CompactNodeStoreTest, ALargeTextStartsInAWholeBlockKeptAfterIt) {
  CompactNodeStore Store;
  Store.expect(64 << 20);
  fill(Store, 2 * Block + 1);
  Store.reset();
  EXPECT_EQ(Store.reservedNodes(), 3 * Block);
  fill(Store, 10);
  Store.reset();
  EXPECT_EQ(Store.reservedNodes(), Block);
  fill(Store, 3 * Block);
  EXPECT_EQ(firstWrong(Store, 3 * Block), 3 * Block);
}

} // namespace
