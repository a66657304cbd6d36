//===- tests/canonical_json/Rfc8785ExamplesTest.cpp -----------------------===//
//
// The examples of RFC 8785 itself: its sample document, its sorting example
// and its table of binary64 values.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"

#include "support/ErrorText.h"
#include "support/Limits.h"

#include "llvm/ADT/bit.h"
#include "gtest/gtest.h"

#include <limits>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

/// The canonical text of \p Document, read by the library's strict reader;
/// read by LLVM's parser instead, the tree must give the same text.
std::string canonicalizeText(StringRef Document) {
  // cantFail ends the program on an error, so this helper is only for documents that both readers
  // must accept; refusals are tested through errorText instead.
  std::string Strict =
      cantFail(canonicalizeJsonText(Document, unlimitedLimits()));
  // This is the second road: parse to a tree first, then write the tree. A mismatch is recorded
  // without stopping, and the caller still compares the strict reader's text with the expected
  // one.
  EXPECT_EQ(Strict, cantFail(canonicalizeJson(cantFail(json::parse(Document)),
                                              unlimitedLimits())));
  return Strict;
}

TEST(Rfc8785ExamplesTest, SampleDocument) {
  EXPECT_EQ(canonicalizeText(R"({
  "numbers": [333333333.33333329, 1E30, 4.50, 2e-3, 0.000000000000000000000000001],
  "string": "\u20ac$\u000F\u000aA'\u0042\u0022\u005c\\\"\/",
  "literals": [null, true, false]
})"),
            "{\"literals\":[null,true,false],\"numbers\":[333333333.3333333,"
            "1e+30,4.5,0.002,1e-27],\"string\":\"\xE2\x82\xAC$\\u000f\\nA'B"
            "\\\"\\\\\\\\\\\"/\"}");
}

// Members sort by UTF-16 code units, not by UTF-8 bytes. U+1F600 starts with the unit D83D and so
// comes before U+FB33, although its first byte F0 is above EF.
TEST(Rfc8785ExamplesTest, SortingExample) {
  EXPECT_EQ(canonicalizeText(R"({
  "\u20ac": "Euro Sign",
  "\r": "Carriage Return",
  "\ufb33": "Hebrew Letter Dalet With Dagesh",
  "1": "One",
  "\ud83d\ude00": "Emoji: Grinning Face",
  "\u0080": "Control",
  "\u00f6": "Latin Small Letter O With Diaeresis"
})"),
            "{\"\\r\":\"Carriage Return\",\"1\":\"One\",\"\xC2\x80\":"
            "\"Control\",\"\xC3\xB6\":\"Latin Small Letter O With "
            "Diaeresis\",\"\xE2\x82\xAC\":\"Euro Sign\",\"\xF0\x9F\x98\x80\":"
            "\"Emoji: Grinning Face\",\"\xEF\xAC\xB3\":\"Hebrew Letter Dalet "
            "With Dagesh\"}");
}

// Neighbouring bit patterns pin the rounding and the change of notation: 0x444b1ae4d6e2ef4f still
// prints 21 plain digits, while the next value up prints 1e+21.
TEST(Rfc8785ExamplesTest, NumberTable) {
  struct {
    uint64_t Bits;
    const char *Canonical;
  } Rows[] = {
      {0x0000000000000000, "0"},
      {0x0000000000000001, "5e-324"},
      {0x8000000000000001, "-5e-324"},
      {0x7fefffffffffffff, "1.7976931348623157e+308"},
      {0xffefffffffffffff, "-1.7976931348623157e+308"},
      {0x4340000000000000, "9007199254740992"},
      {0xc340000000000000, "-9007199254740992"},
      {0x4430000000000000, "295147905179352830000"},
      {0x44b52d02c7e14af5, "9.999999999999997e+22"},
      {0x44b52d02c7e14af6, "1e+23"},
      {0x44b52d02c7e14af7, "1.0000000000000001e+23"},
      {0x444b1ae4d6e2ef4e, "999999999999999700000"},
      {0x444b1ae4d6e2ef4f, "999999999999999900000"},
      {0x444b1ae4d6e2ef50, "1e+21"},
      {0x3eb0c6f7a0b5ed8c, "9.999999999999997e-7"},
      {0x3eb0c6f7a0b5ed8d, "0.000001"},
      {0x41b3de4355555553, "333333333.3333332"},
      {0x41b3de4355555554, "333333333.33333325"},
      {0x41b3de4355555555, "333333333.3333333"},
      {0x41b3de4355555556, "333333333.3333334"},
      {0x41b3de4355555557, "333333333.33333343"},
      {0xbecbf647612f3696, "-0.0000033333333333333333"},
      {0x43143ff3c1cb0959, "1424953923781206.2"},
  };
  // The values are made from their bits, so no number reader can round them before the writer sees
  // them.
  for (const auto &Row : Rows)
    EXPECT_EQ(cantFail(canonicalizeNumber(bit_cast<double>(Row.Bits))),
              Row.Canonical);

  // The table writes negative zero as 0; this emitter refuses it. NaN and
  // Infinity have no JSON text.
  EXPECT_EQ(errorText(canonicalizeNumber(bit_cast<double>(0x8000000000000000))),
            bindingError("negative zero cannot be canonicalized"));
  // The first pattern is a NaN, with a non-zero fraction under an all-ones exponent; the second is
  // positive infinity, whose fraction is zero. Both give the same message.
  for (uint64_t Bits : {0x7fffffffffffffffULL, 0x7ff0000000000000ULL})
    EXPECT_EQ(errorText(canonicalizeNumber(bit_cast<double>(Bits))),
              bindingError("non-finite number cannot be canonicalized"));
}

} // namespace
