//===- tests/canonical_json/CanonicalNumberTest.cpp -----------------------===//

#include "canonical_json/CanonicalNumber.h"

#include "support/ErrorText.h"

#include "llvm/ADT/SmallString.h"
#include "gtest/gtest.h"

#include <cmath>
#include <limits>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

// Checks the text of single doubles, and the errors for those that have none. A table pairs values
// with their expected text for canonicalizeNumber, which returns a new string, while
// appendCanonicalNumber is tested on a buffer that already holds text. Errors are compared through
// errorText, which gives "success" when there is none.
struct NumberCase {
  double Value;
  const char *Canonical;
};

// Holds both sides of each change of form: 1e20 is written in full and 1e21 with an exponent,
// 0.000001 in full and 0.0000001 as 1e-7. Digits are the fewest that read back as the same double,
// so denorm_min, about 4.94e-324, is written as 5e-324.
const NumberCase NumberCases[] = {
    {0.0, "0"},
    {1, "1"},
    {100, "100"},
    {120000, "120000"},
    {123456789, "123456789"},
    {9007199254740992.0, "9007199254740992"},
    {1e20, "100000000000000000000"},
    {123456789012345680000.0, "123456789012345680000"},
    {1e21, "1e+21"},
    {1e22, "1e+22"},
    {1.5e300, "1.5e+300"},
    {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    {0.5, "0.5"},
    {-2.5, "-2.5"},
    {-0.0001, "-0.0001"},
    {0.0000123, "0.0000123"},
    {0.000001, "0.000001"},
    {0.0000001, "1e-7"},
    {-0.00000015, "-1.5e-7"},
    {0.1 + 0.2, "0.30000000000000004"},
    {1.0 / 3, "0.3333333333333333"},
    {std::numeric_limits<double>::denorm_min(), "5e-324"},
    {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
    {-1e-323, "-1e-323"},
    {4.35, "4.35"},
    {333333333.3333333, "333333333.3333333"},
    // The rounded binary64 values of 64-bit integers.
    {static_cast<double>(int64_t(9007199254740993)), "9007199254740992"},
    {static_cast<double>(std::numeric_limits<int64_t>::min()),
     "-9223372036854776000"},
    {static_cast<double>(std::numeric_limits<uint64_t>::max()),
     "18446744073709552000"},
};

TEST(CanonicalNumberTest, WritesEcmaScriptNumberText) {
  for (const NumberCase &Case : NumberCases) {
    SCOPED_TRACE(Case.Canonical);
    Expected<std::string> Text = canonicalizeNumber(Case.Value);
    ASSERT_TRUE(bool(Text)) << toString(Text.takeError());
    EXPECT_EQ(*Text, Case.Canonical);
  }
}

TEST(CanonicalNumberTest, RefusesNegativeZeroAndNonFiniteValues) {
  const double Infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(errorText(canonicalizeNumber(-0.0)),
            bindingError("negative zero cannot be canonicalized"));
  // The sign of a NaN and whether it is signaling make no difference to the message.
  for (double Value :
       {Infinity, -Infinity, std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::signaling_NaN()})
    EXPECT_EQ(errorText(canonicalizeNumber(Value)),
              bindingError("non-finite number cannot be canonicalized"));
}

TEST(CanonicalNumberTest, AppendLeavesOutputUnchangedOnError) {
  // The buffer starts with a bracket, so that a failed call which cleared it or left a partial
  // number such as "-" would be noticed. The success that follows shows that the same buffer can
  // still be appended to after an error.
  SmallString<32> Out("[");
  EXPECT_EQ(errorText(appendCanonicalNumber(-0.0, Out)),
            bindingError("negative zero cannot be canonicalized"));
  EXPECT_EQ(Out, "[");
  ASSERT_EQ(errorText(appendCanonicalNumber(-1.5e-7, Out)), "success");
  EXPECT_EQ(Out, "[-1.5e-7");
}

} // namespace
