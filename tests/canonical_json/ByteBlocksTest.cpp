//===- tests/canonical_json/ByteBlocksTest.cpp ----------------------------===//
//
// The portable masks of Generic/ByteBlocks.inc, which no build for x86-64
// uses, against the SSE2 masks of X86/ByteBlocks.inc that the reader runs
// on: every byte value at every place of a block gives the same bits.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/text/ByteScan.h"

#include "gtest/gtest.h"

#include <cstring>

// The portable file, in a namespace of its own beside the one built.
namespace portable {
namespace qxlower {
namespace detail {
using ::qxlower::detail::isJsonWhitespace;
} // namespace detail
} // namespace qxlower
#include "canonical_json/text/Generic/ByteBlocks.inc"
} // namespace portable

namespace {

namespace built = qxlower::detail;
namespace generic = portable::qxlower::detail;

TEST(ByteBlocksTest, PortableMasksAreTheBuiltOnes) {
  char Block[16];
  for (unsigned Place = 0; Place != 16; ++Place) {
    for (unsigned Value = 0; Value != 256; ++Value) {
      // The other bytes vary too, so that each bit is seen set and clear.
      for (unsigned I = 0; I != 16; ++I)
        Block[I] = char((Value * 7 + I * 37) & 0xFF);
      Block[Place] = char(Value);
      SCOPED_TRACE(testing::Message() << "byte " << Value << " at " << Place);
      EXPECT_EQ(generic::whitespaceMask(Block), built::whitespaceMask(Block));
      uint32_t GenericHigh, BuiltHigh;
      EXPECT_EQ(generic::stringStopMask(Block, GenericHigh),
                built::stringStopMask(Block, BuiltHigh));
      EXPECT_EQ(GenericHigh, BuiltHigh);
      EXPECT_EQ(generic::highByteMask(Block), built::highByteMask(Block));
    }
  }
}

} // namespace
