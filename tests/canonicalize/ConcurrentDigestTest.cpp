//===- tests/canonicalize/ConcurrentDigestTest.cpp - Digest beside writing ===//
//
// A digest taken on its own thread from the text written so far, told in
// pieces of any size, is the digest of the whole text, text after text.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/ConcurrentDigest.h"

#include "gtest/gtest.h"

#include <string>

using namespace llvm;
using namespace qxlower;

namespace {

TEST(ConcurrentDigestTest, PiecesToldGiveTheWholeTextsDigest) {
  std::string Text;
  for (int I = 0; Text.size() < 300000; ++I)
    Text += std::to_string(I * 7919) + "\xE2\x82\xAC,";
  for (DigestKind Kind :
       {DigestKind::Sha256, DigestKind::Sha384, DigestKind::Sha512}) {
    Digester Whole(Kind);
    ConcurrentDigest Following(Kind);
    // Text after text with the same follower: long and short pieces, a
    // piece told twice, an empty text.
    for (size_t Step : {size_t(1) << 16, size_t(63), size_t(1000000)}) {
      for (size_t Size : {Text.size(), size_t(0), size_t(129)}) {
        StringRef Part = StringRef(Text).take_front(Size);
        for (size_t At = Step; At < Part.size(); At += Step)
          Following.written(Part.take_front(At));
        Following.written(Part);
        Following.written(Part);
        std::string Ours, Expected;
        Following.appendFinalHex(Ours);
        Whole.appendHex(Part, Expected);
        EXPECT_EQ(Ours, Expected) << "step " << Step << ", size " << Size;
      }
    }
  }
}

} // namespace
