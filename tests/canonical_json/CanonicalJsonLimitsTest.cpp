//===- tests/canonical_json/CanonicalJsonLimitsTest.cpp -------------------===//
//
// A limit the caller forgets is zero, and refuses with its own message, on
// the tree road and on the text road alike.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJsonEmitter.h"
#include "canonical_json/CanonicalJsonLimits.h"
#include "canonical_json/StrictJsonReader.h"
#include "support/CanonicalText.h"
#include "support/ErrorText.h"

#include "gtest/gtest.h"

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

using L = CanonicalJsonLimits;

/// Each limit, and its message when it is left at zero.
struct ForgottenLimit {
  uint64_t L::*field;
  const char *message;
};

const ForgottenLimit ForgottenLimits[] = {
    {&L::maxOutputBytes, "canonical output byte limit exceeded"},
    {&L::maxDepth, "maximum depth exceeded"},
    {&L::maxStructuralWork, "structural work limit exceeded"},
    {&L::maxStringBytes, "string byte limit exceeded"},
    {&L::maxTotalStringBytes, "total string byte limit exceeded"},
    {&L::maxArrayElements, "array element limit exceeded"},
    {&L::maxObjectMembers, "object member limit exceeded"},
};

/// The six other limits set by name, the forgotten one not at all.
L allBut(uint64_t L::*Forgotten) {
  L Limits;
  for (const ForgottenLimit &Limit : ForgottenLimits)
    if (Limit.field != Forgotten)
      Limits.*(Limit.field) = 1000;
  return Limits;
}

} // namespace

TEST(CanonicalJsonLimitsTest, AForgottenLimitRefusesWithItsOwnMessage) {
  // A value that every limit counts: a name, a string, an array, an object.
  const char *Text = R"({"a":["b"]})";
  json::Value Tree = json::Object{{"a", json::Array{"b"}}};
  for (const ForgottenLimit &Limit : ForgottenLimits) {
    SCOPED_TRACE(Limit.message);
    L Limits = allBut(Limit.field);
    EXPECT_EQ(Limits.*(Limit.field), 0u);
    EXPECT_EQ(canonicalFromTree(Tree, Limits), bindingError(Limit.message));
    std::string FromText = canonicalFromText(Text, Limits);
    EXPECT_EQ(StringRef(FromText).split(" at byte ").first,
              bindingError(Limit.message));
  }
}

TEST(CanonicalJsonLimitsTest, PresetsAndPositionalFilling) {
  constexpr L Unlimited = L::unlimited();
  for (const ForgottenLimit &Limit : ForgottenLimits)
    EXPECT_EQ(Unlimited.*(Limit.field), UINT64_MAX);
  // A record filled by position, in the fields' order, means what it did.
  L Positional{1, 2, 3, 4, 5, 6, 7};
  uint64_t Expected = 1;
  for (const ForgottenLimit &Limit : ForgottenLimits)
    EXPECT_EQ(Positional.*(Limit.field), Expected++);
  EXPECT_EQ(canonicalFromText(R"({"b":[true,false,null],"a":1})", Unlimited),
            R"({"a":1,"b":[true,false,null]})");
}
