//===- tests/canonicalize/Sha256PairTest.cpp - Two digests at once --------===//
//
// Two SHA-256 digests taken side by side are each the digest libcrypto (or
// BCrypt) takes alone, at every length where padding changes shape: empty,
// a block's end, the last length whose bit count fits its block, and
// messages of different block counts in either order.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/Sha256Pair.h"
#include "canonicalize/Digest.h"

#include "llvm/ADT/StringExtras.h"

#include "gtest/gtest.h"

#include <string>

using namespace llvm;
using namespace qxlower;

namespace {

/// \p Size bytes that differ from block to block and from \p Seed to seed.
std::string message(size_t Size, unsigned Seed) {
  std::string Bytes(Size, '\0');
  for (size_t I = 0; I != Size; ++I)
    Bytes[I] = char((I * 131 + Seed * 7 + (I >> 6)) & 0xFF);
  return Bytes;
}

const size_t Sizes[] = {0,   1,   55,  56,  63,  64,   65,  119,
                        120, 127, 128, 191, 200, 1000, 4099};

TEST(Sha256PairTest, EachIsTheDigestTakenAlone) {
  if (!hasSha256PairInstructions())
    GTEST_SKIP() << "this processor has no SHA instructions";
  Digester Alone(DigestKind::Sha256);
  for (size_t FirstSize : Sizes) {
    for (size_t SecondSize : Sizes) {
      std::string First = message(FirstSize, 1);
      std::string Second = message(SecondSize, 2);
      uint8_t Digests[2][Sha256Bytes];
      sha256Pair(First, Second, Digests[0], Digests[1]);
      std::string Ours = toHex(ArrayRef<uint8_t>(Digests[0]), true) + " " +
                         toHex(ArrayRef<uint8_t>(Digests[1]), true);
      std::string Expected;
      Alone.appendHex(First, Expected);
      Expected += " ";
      Alone.appendHex(Second, Expected);
      EXPECT_EQ(Ours, Expected) << FirstSize << " and " << SecondSize;
    }
  }
}

TEST(Sha256PairTest, DigesterPairsAreItsDigestsOneAfterTheOther) {
  for (DigestKind Kind :
       {DigestKind::Sha256, DigestKind::Sha384, DigestKind::Sha512}) {
    Digester Digests(Kind);
    for (size_t Size : {size_t(0), size_t(56), size_t(200)}) {
      std::string First = message(Size, 3), Second = message(Size + 64, 4);
      std::string Ours = "[", Expected = "[";
      Digests.appendHexPair(First, Second, '\n', Ours);
      Digests.appendHex(First, Expected);
      Expected += "\n";
      Digests.appendHex(Second, Expected);
      EXPECT_EQ(Ours, Expected) << int(Kind) << ", " << Size;
    }
  }
}

} // namespace
