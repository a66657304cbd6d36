//===- tests/canonical_json/ExactOutputTest.cpp ---------------------------===//
//
// copyText, under every write of the writing passes: each size its pieces
// choose between, copied exactly, with no byte around it touched.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/core/ExactOutput.h"

#include "gtest/gtest.h"

#include <string>

using namespace qxlower;

namespace {

TEST(ExactOutputTest, CopiesEverySizeExactlyAndNothingAround) {
  std::string Source;
  for (int I = 0; I < 80; ++I)
    Source += char('A' + I % 57);
  for (size_t Size = 0; Size <= 72; ++Size) {
    SCOPED_TRACE(Size);
    std::string Room(Size + 16, '.');
    copyText(&Room[8], Source.data() + 3, Size);
    EXPECT_EQ(Room, std::string(8, '.') + Source.substr(3, Size) +
                        std::string(8, '.'));
  }
}

} // namespace
