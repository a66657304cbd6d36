//===- tests/canonical_json/MemberOrderTest.cpp ---------------------------===//

#include "canonical_json/MemberOrder.h"

#include "gtest/gtest.h"

#include <string>

using namespace llvm;
using namespace qxlower;

namespace {

/// The key written out byte by byte: the first eight bytes, big-endian,
/// zero-padded, with the leads of U+10000 and up moved before 0xEE and 0xEF.
uint64_t referencePrefix(StringRef Name) {
  uint64_t Prefix = 0;
  for (size_t I = 0; I < 8; ++I) {
    uint64_t Byte = I < Name.size() ? static_cast<unsigned char>(Name[I]) : 0;
    if (Byte >= 0xF0)
      Byte -= 2;
    else if (Byte >= 0xEE)
      Byte += 5;
    Prefix = Prefix << 8 | Byte;
  }
  return Prefix;
}

TEST(MemberOrderTest, PrefixIsTheFirstEightBytesAtEveryLength) {
  // Every byte distinct, so that a byte read twice or in the wrong place
  // shows; high leads among them.
  const std::string Bytes = "ab\xEE"
                            "cd\xF0"
                            "ef\x7Fghi";
  for (size_t Size = 0; Size <= Bytes.size(); ++Size) {
    StringRef Name = StringRef(Bytes).take_front(Size);
    EXPECT_EQ(qxlower::detail::memberOrderPrefix(Name), referencePrefix(Name))
        << "size " << Size;
  }
  EXPECT_EQ(qxlower::detail::memberOrderPrefix(StringRef()), 0u);
}

} // namespace
