//===- tests/canonical_json/CanonicalJsonEmitterTest.cpp ------------------===//

#include "canonical_json/CanonicalJson.h"
#include "canonical_json/testing/EmissionFailureInjection.h"

#include "support/CanonicalText.h"
#include "support/ErrorText.h"
#include "support/ExpectedObject.h"
#include "support/Limits.h"

#include "gtest/gtest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

// Checks how JSON trees built in memory become canonical text, and which error is named when they
// cannot. canonicalFromTree returns one string, either the text or the error, so successes and
// refusals are compared alike; the capacity test calls canonicalizeJson itself because it needs
// the string object. Elements are measured from last to first, so the expected error depends on
// where the faults stand in the tree. The failure injection switch is state outside the tests and
// has to be off again when its test ends. Long arrays and large objects are compared with text put
// together from their parts.
constexpr uint64_t Unlimited = std::numeric_limits<uint64_t>::max();

// Names sort by UTF-16 code units, not by bytes: U+1F600 starts with the surrogate D83D and so
// comes before U+E000, although its first byte F0 is above EE. Integers are written as their
// binary64 value: 9007199254740993 is 2^53 + 1, which no double holds, so it comes out as
// 9007199254740992.
TEST(CanonicalJsonEmitterTest, WritesCanonicalText) {
  struct {
    json::Value Tree;
    const char *Canonical;
  } Cases[] = {
      {json::Object{}, "{}"},
      {json::Array{}, "[]"},
      {nullptr, "null"},
      {true, "true"},
      {false, "false"},
      {"text", "\"text\""},
      {0.0, "0"},
      {json::Object{{"b", json::Array{true, false, nullptr}}, {"a", 1}},
       "{\"a\":1,\"b\":[true,false,null]}"},
      {json::Object{{"b", 1}, {"a", 2}, {"aa", 3}, {"", 4}, {"B", 5}},
       "{\"\":4,\"B\":5,\"a\":2,\"aa\":3,\"b\":1}"},
      {json::Object{{"\xEE\x80\x80", 1}, {"\xF0\x9F\x98\x80", 2}},
       "{\"\xF0\x9F\x98\x80\":2,\"\xEE\x80\x80\":1}"},
      {json::Object{{"z", json::Object{{"y", 1}, {"x", json::Array{}}}},
                    {"a\n", "\x1F"}},
       "{\"a\\n\":\"\\u001f\",\"z\":{\"x\":[],\"y\":1}}"},
      {json::Array{3, 2, 1, "c", "b", "a"}, "[3,2,1,\"c\",\"b\",\"a\"]"},
      {json::Array{int64_t(9007199254740993), INT64_MIN, UINT64_MAX, 1e21,
                   -1.5e-7, 0.1},
       "[9007199254740992,-9223372036854776000,18446744073709552000,1e+21,"
       "-1.5e-7,0.1]"},
  };
  for (const auto &Case : Cases)
    EXPECT_EQ(canonicalFromTree(Case.Tree), Case.Canonical);
}

TEST(CanonicalJsonEmitterTest, WritesEmptyTextsWithoutData) {
  // StringRef() has a null data pointer, as a value and as a member name.
  json::Value Tree =
      json::Object{{json::ObjectKey(StringRef()),
                    json::Array{json::Value(StringRef()), StringRef()}}};
  // An empty text still writes its two quotes. Passing a null pointer to memcpy is undefined even
  // for zero bytes, so the length has to be looked at before the pointer is used.
  EXPECT_EQ(canonicalFromTree(Tree), "{\"\":[\"\",\"\"]}");
  EXPECT_EQ(canonicalFromTree(json::Value(StringRef())), "\"\"");
}

TEST(CanonicalJsonEmitterTest, AllocatesTheOutputOnceToItsExactLength) {
  json::Array Tree;
  // The quote in each name value is escaped, so the output is longer than the bytes held and only
  // measuring the escaped form gives the exact length. A thousand objects also take the text well
  // past std::string's inline buffer, where a short text would show a capacity above its size.
  for (int I = 0; I < 1000; ++I)
    Tree.push_back(json::Object{{"name", "value \"" + std::to_string(I)},
                                {"number", I * 0.25}});
  Expected<std::string> Text =
      canonicalizeJson(json::Value(std::move(Tree)), unlimitedLimits());
  ASSERT_TRUE(bool(Text));
  // A reallocation while writing would leave spare capacity behind.
  EXPECT_EQ(Text->capacity(), Text->size());
}

struct LimitCase {
  const char *Name;
  // A pointer to member, so that one loop can set a different limit for each case.
  uint64_t CanonicalJsonLimits::*Field;
  json::Value Tree;
  uint64_t Bound; // the least limit the tree passes
  const char *Message;
};

// Each bound is the exact cost of its tree. The first text is 29 bytes long; "\x01\n" costs 6 + 2
// bytes as escapes, plus two quotes and two brackets, which makes 12. Structural work counts the
// object, the array and two numbers as 4, but not the name. Total string bytes count names and
// values, 2 + 2. Element and member limits hold for each container by itself: arrays of 3 and 1
// elements pass with 3.
TEST(CanonicalJsonEmitterTest, LimitsAreInclusive) {
  const std::string Long(100, 'x');
  LimitCase Cases[] = {
      {"output bytes", &CanonicalJsonLimits::maxOutputBytes,
       json::Object{{"b", json::Array{true, false, nullptr}}, {"a", 1}}, 29,
       "canonical output byte limit exceeded"},
      {"output bytes of escapes", &CanonicalJsonLimits::maxOutputBytes,
       json::Array{"\x01\n"}, 12, "canonical output byte limit exceeded"},
      {"depth", &CanonicalJsonLimits::maxDepth,
       json::Object{{"a", json::Array{json::Value(json::Array{1})}}}, 4,
       "maximum depth exceeded"},
      {"structural work", &CanonicalJsonLimits::maxStructuralWork,
       json::Object{{"a", json::Array{1, 2}}}, 4,
       "structural work limit exceeded"},
      {"string value bytes", &CanonicalJsonLimits::maxStringBytes,
       json::Array{"abc", Long}, 100, "string byte limit exceeded"},
      {"member name bytes", &CanonicalJsonLimits::maxStringBytes,
       json::Object{{Long, "abc"}}, 100, "string byte limit exceeded"},
      {"total string bytes", &CanonicalJsonLimits::maxTotalStringBytes,
       json::Object{{"ab", "cd"}}, 4, "total string byte limit exceeded"},
      {"array elements", &CanonicalJsonLimits::maxArrayElements,
       json::Array{json::Array{1, 2, 3}, json::Array{1}}, 3,
       "array element limit exceeded"},
      {"object members", &CanonicalJsonLimits::maxObjectMembers,
       json::Object{{"a", json::Object{{"b", 1}}}, {"c", 2}, {"d", 3}}, 3,
       "object member limit exceeded"},
  };
  for (const LimitCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // At the bound the text must equal the one written without the lowered limit; one below it,
    // the case's own message must appear. Together they show that the bound is neither too high
    // nor too low.
    std::string Text =
        canonicalFromTree(Case.Tree, limitsWith(Case.Field, Case.Bound));
    EXPECT_EQ(Text, canonicalFromTree(Case.Tree));
    EXPECT_EQ(
        canonicalFromTree(Case.Tree, limitsWith(Case.Field, Case.Bound - 1)),
        bindingError(Case.Message));
  }
}

// The root stands at depth 1, so a limit of 0 refuses even null. An empty container adds no level
// below itself and passes with 1, while the element of [1] stands at depth 2 and is refused.
TEST(CanonicalJsonEmitterTest, DepthZeroRefusesEverythingDepthOneOnlyLeaves) {
  EXPECT_EQ(
      canonicalFromTree(nullptr, limitsWith(&CanonicalJsonLimits::maxDepth, 0)),
      bindingError("maximum depth exceeded"));
  for (json::Value Leaf : {json::Value(nullptr), json::Value(json::Object{}),
                           json::Value(json::Array{}), json::Value("s")})
    EXPECT_EQ(
        canonicalFromTree(Leaf, limitsWith(&CanonicalJsonLimits::maxDepth, 1)),
        canonicalFromTree(Leaf));
  EXPECT_EQ(canonicalFromTree(json::Array{1},
                              limitsWith(&CanonicalJsonLimits::maxDepth, 1)),
            bindingError("maximum depth exceeded"));
}

TEST(CanonicalJsonEmitterTest, RefusesNumbersWithoutCanonicalText) {
  const double Infinity = std::numeric_limits<double>::infinity();
  for (double Value :
       {-0.0, Infinity, -Infinity, std::numeric_limits<double>::quiet_NaN()}) {
    // All four values give the same message here, whereas canonicalizeNumber words negative zero
    // and non-finite numbers differently.
    EXPECT_EQ(canonicalFromTree(json::Object{{"n", Value}}),
              bindingError("constructed number is not canonical I-JSON"));
  }
}

// Most trees here hold two faults with different messages, so the message returned tells which one
// was reached first. Swapping the elements must swap the message. Long has 10 bytes against a
// limit of 9.
TEST(CanonicalJsonEmitterTest, FirstFaultFollowsTheVisitingOrder) {
  const std::string Long(10, 'x');
  CanonicalJsonLimits Limits =
      limitsWith(&CanonicalJsonLimits::maxStringBytes, 9);

  // An array's last element is visited first.
  EXPECT_EQ(canonicalFromTree(json::Array{Long, -0.0}, Limits),
            bindingError("constructed number is not canonical I-JSON"));
  EXPECT_EQ(canonicalFromTree(json::Array{-0.0, Long}, Limits),
            bindingError("string byte limit exceeded"));
  // A container, with all it holds, comes before the elements before it,
  // and after those after it.
  EXPECT_EQ(canonicalFromTree(json::Array{Long, json::Array{-0.0}}, Limits),
            bindingError("constructed number is not canonical I-JSON"));
  EXPECT_EQ(canonicalFromTree(json::Array{json::Array{-0.0}, Long}, Limits),
            bindingError("string byte limit exceeded"));
  // Visits 1, then -0.0, and stops there; neither the nested array nor the first string is
  // reached.
  EXPECT_EQ(
      canonicalFromTree(json::Array{Long, json::Array{Long}, -0.0, 1}, Limits),
      bindingError("constructed number is not canonical I-JSON"));

  // An object's names are all measured before any of its member values.
  EXPECT_EQ(canonicalFromTree(json::Object{{"a", -0.0}, {Long, 1}}, Limits),
            bindingError("string byte limit exceeded"));

  // Within one container, its own limit comes before its children.
  Limits.maxArrayElements = 1;
  // Both strings are too long as well, but the array's count of 2 is checked against 1 before any
  // element is looked at.
  EXPECT_EQ(canonicalFromTree(json::Array{Long, Long}, Limits),
            bindingError("array element limit exceeded"));

  // Depth is checked before the value itself.
  Limits = limitsWith(&CanonicalJsonLimits::maxDepth, 1);
  Limits.maxObjectMembers = 0;
  // The inner object stands at depth 2 and also has more members than the limit of 0; its depth is
  // refused before its members are counted.
  EXPECT_EQ(canonicalFromTree(json::Array{json::Object{{"a", 1}}}, Limits),
            bindingError("maximum depth exceeded"));
  // and before the structural work limit, for scalars too.
  Limits.maxStructuralWork = 1;
  // The array uses up the single unit of work, so its last element breaks both limits at once, and
  // depth is the one named.
  EXPECT_EQ(canonicalFromTree(json::Array{1, 2}, Limits),
            bindingError("maximum depth exceeded"));
  Limits = limitsWith(&CanonicalJsonLimits::maxStructuralWork, 2);
  // The array and its last element take the two units allowed. With -0.0 last, it is visited
  // within the limit and refused as a number; with -0.0 first, it would be the third unit, so the
  // work limit stops it before its value is judged.
  EXPECT_EQ(canonicalFromTree(json::Array{1, -0.0}, Limits),
            bindingError("constructed number is not canonical I-JSON"));
  EXPECT_EQ(canonicalFromTree(json::Array{-0.0, 1}, Limits),
            bindingError("structural work limit exceeded"));
}

// With the switch on, a valid tree gets the injected error, but a tree over a limit still gets the
// limit's message, so the injection comes after the limits are checked. EXPECT_EQ goes on after a
// mismatch, which lets the test reach the line that turns the switch off; an ASSERT_EQ could
// return early and leave it on for later tests.
TEST(CanonicalJsonEmitterTest, InjectedFailureComesAfterValidation) {
  setCanonicalEmissionFailureInjection(true);
  EXPECT_EQ(canonicalFromTree(json::Array{1, 2}),
            bindingError("canonical emission failure injected"));
  EXPECT_EQ(
      canonicalFromTree(json::Array{1, 2},
                        limitsWith(&CanonicalJsonLimits::maxArrayElements, 1)),
      bindingError("array element limit exceeded"));
  setCanonicalEmissionFailureInjection(false);
  EXPECT_EQ(canonicalFromTree(json::Array{1, 2}), "[1,2]");
}

TEST(CanonicalJsonEmitterTest, RefusesHostileTreesCheaply) {
  CanonicalJsonLimits Limits = catalogSizedLimits();

  json::Array Wide;
  Wide.reserve(1000000);
  for (int I = 0; I < 1000000; ++I)
    Wide.push_back(nullptr);
  EXPECT_EQ(canonicalFromTree(json::Value(std::move(Wide)), Limits),
            bindingError("array element limit exceeded"));

  json::Object Many;
  for (int I = 0; I < 100000; ++I)
    Many[std::to_string(I)] = I;
  EXPECT_EQ(canonicalFromTree(json::Value(std::move(Many)), Limits),
            bindingError("object member limit exceeded"));

  // One byte over 1 << 18, which is 262144. The strings below have exactly that length and pass
  // the limit for a single string, so only their sum can be refused.
  EXPECT_EQ(
      canonicalFromTree(json::Array{std::string((1 << 18) + 1, 'x')}, Limits),
      bindingError("string byte limit exceeded"));

  json::Array Strings;
  for (int I = 0; I < 5; ++I)
    Strings.push_back(std::string(1 << 18, 'x'));
  // Five such strings hold 1310720 bytes, so the output limit is lifted to keep it from being the
  // one that refuses.
  Limits.maxOutputBytes = Unlimited;
  EXPECT_EQ(canonicalFromTree(json::Value(std::move(Strings)), Limits),
            bindingError("total string byte limit exceeded"));
}

} // namespace

TEST(CanonicalJsonEmitterTest, LongArraysWriteWhatTheirElementsWrite) {
  // Long arrays of scalars are written from decimals their measuring kept;
  // each must read as its elements written one by one.
  auto Element = [](int I) -> json::Value {
    switch (I % 6) {
    case 0:
      return I * 1e-9;
    case 1:
      return int64_t(1) << (I % 64);
    case 2:
      return "s" + std::to_string(I);
    case 3:
      return uint64_t(0) - uint64_t(I);
    case 4:
      return I % 4 == 0 ? json::Value(nullptr) : json::Value(true);
    default:
      return I * 1e21 / 7;
    }
  };
  // Lengths 31 to 33 stand on both sides of 32. The last two cases put a container among the
  // scalars, at the front and in the middle, so that the array is no longer made of scalars alone.
  struct {
    int length;
    /// Where a container stands among the scalars, or -1.
    int containerAt;
  } Cases[] = {{31, -1}, {32, -1}, {33, -1}, {200, -1}, {64, 0}, {64, 40}};
  for (const auto &Case : Cases) {
    json::Array Array;
    std::string Expected = "[";
    for (int I = 0; I < Case.length; ++I) {
      json::Value Value = I == Case.containerAt
                              ? json::Value(json::Array{Element(I), 0.5})
                              : Element(I);
      // The expected text is joined from elements emitted alone, each as its own root. This has to
      // come before the push_back, which moves Value away.
      Expected += (I ? "," : "") + canonicalFromTree(Value);
      Array.push_back(std::move(Value));
    }
    Expected += "]";
    // Nested too, after a long array of the same numbers.
    json::Array Twice;
    // Explicit copies keep Array whole for the first comparison, which moves it.
    Twice.push_back(json::Array(Array));
    Twice.push_back(json::Array(Array));
    EXPECT_EQ(canonicalFromTree(json::Value(std::move(Array))), Expected)
        << Case.length;
    EXPECT_EQ(canonicalFromTree(json::Value(std::move(Twice))),
              "[" + Expected + "," + Expected + "]")
        << Case.length;
  }
}

TEST(CanonicalJsonEmitterTest, LongArraysRefuseTheirLastFault) {
  // Elements are measured last to first: the last fault is the one named,
  // a number's among them.
  CanonicalJsonLimits Limits =
      limitsWith(&CanonicalJsonLimits::maxStringBytes, 9);
  json::Array Array;
  for (int I = 0; I < 64; ++I)
    Array.push_back(I);
  // Going down from 63, the string at 50 is met before the NaN at 10. The -0.0 put at 60 later is
  // met before both, so the message changes. The first check emits a copy, as the array is still
  // needed.
  Array[10] = std::numeric_limits<double>::quiet_NaN();
  Array[50] = std::string(10, 'x');
  EXPECT_EQ(canonicalFromTree(json::Value(json::Array(Array)), Limits),
            bindingError("string byte limit exceeded"));
  Array[60] = -0.0;
  EXPECT_EQ(canonicalFromTree(json::Value(std::move(Array)), Limits),
            bindingError("constructed number is not canonical I-JSON"));
}

TEST(CanonicalJsonEmitterTest, ObjectsOfAnySizeOrderNamesByUtf16) {
  // Objects are sorted by insertion up to 16 members, by std::sort up to
  // 256 and by radix above, and by 8-byte keys that tie on shared prefixes:
  // each must order its names as their UTF-16 code units do.
  const std::string Stems[] = {"a",
                               "abcdefgh",
                               "abcdefgh\xEE\x80\x80",
                               "abcdefgh\xF0\x9F\x98\x80",
                               "\xEE\x80\x80",
                               "\xEF\xBF\xBD",
                               "\xF0\x9F\x98\x80",
                               "\xED\x9F\xBF",
                               "\xC3\xA9",
                               "tab\tquote\"",
                               std::string("nul\0", 4),
                               "Z"};
  for (size_t Count : {3u, 16u, 17u, 31u, 32u, 256u, 257u, 600u}) {
    json::Object Object;
    std::vector<std::string> Names;
    for (size_t I = 0; Names.size() < Count; ++I) {
      std::string Name = Stems[I % std::size(Stems)];
      // After the twelve bare stems, a separator and the index are added, so that names never
      // repeat and each one is a member of its own: I = 12 gives "ax12", and I = 13 gives
      // "abcdefgh", U+E000 and "13".
      if (I >= std::size(Stems))
        Name += (I % 3 ? "\xEE\x80\x80" : "x") + std::to_string(I);
      Names.push_back(Name);
      Object[Name] = int64_t(I);
    }
    // This name makes each object one member larger than Count, for example 17 for 16 and 257 for
    // 256. The explicit length is needed because a plain C string would end at the NUL.
    Names.push_back(std::string("nul\0x", 5)); // ties "nul\0" on its key
    Object[Names.back()] = nullptr;
    std::vector<ExpectedMember> Members;
    for (const std::string &Name : Names)
      Members.push_back({Name, canonicalFromTree(*Object.get(Name))});
    std::string Expected = expectedObjectText(Members);
    // Copies the object before it is moved below. Here it is not the root, and it has a sibling
    // that is visited before it.
    json::Value Nested = json::Array{json::Object(Object), "end"};
    EXPECT_EQ(canonicalFromTree(json::Value(std::move(Object))), Expected)
        << Count;
    EXPECT_EQ(canonicalFromTree(Nested), "[" + Expected + ",\"end\"]") << Count;
  }
}

TEST(CanonicalJsonEmitterTest, ObjectsLikeTheOneBeforeAreEachSorted) {
  // An object with as many members as the one before may reuse its order
  // only if it has the same names in the same table order. Each size runs
  // through a sequence of neighbours: the same names again, names of the
  // same lengths one byte apart, names that need escapes or are not ASCII
  // or are empty, copied and then borrowed from one buffer (so that they
  // share their bytes), and the same names inserted in another order.
  static const std::string Borrowed[] = {
      "", "a\"b", "\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "plain"};
  enum Step { Same, OneByteApart, Special, SpecialBorrowed, Reversed };
  const Step Steps[] = {Same,    Same,    OneByteApart,    Same,
                        Special, Special, SpecialBorrowed, SpecialBorrowed,
                        Special, Reversed};
  // All the objects go into one array and one call, so that each is emitted next to its neighbours
  // in the sequence.
  json::Array Objects;
  std::string Expected = "[";
  for (size_t Count : {2u, 3u, 4u, 7u, 12u, 16u, 17u})
    for (Step Variant : Steps) {
      std::vector<std::string> Names;
      // The first letter scatters the insertion order and the last keeps names distinct: 4 members
      // give "a_a", "d_b", "c_c", "b_d". With 7 members, I * 7 % 7 is 0, so every name starts with
      // "a_" and only the last letter orders them.
      for (size_t I = 0; I < Count; ++I)
        Names.push_back(std::string(1, char('a' + (I * 7) % Count)) + "_" +
                        char('a' + I));
      if (Variant == OneByteApart)
        Names[Count / 2][0] = 'z';
      if (Variant == Special || Variant == SpecialBorrowed)
        for (size_t I = 0; I < Count && I < std::size(Borrowed); ++I)
          Names[I] = Borrowed[I];
      if (Variant == Reversed)
        std::reverse(Names.begin(), Names.end());
      json::Object Object;
      for (size_t I = 0; I < Count; ++I) {
        auto *Shared =
            std::find(std::begin(Borrowed), std::end(Borrowed), Names[I]);
        // Only names found in Borrowed are passed as references; the others, beyond the first six,
        // are still copied from Names.
        if (Variant == SpecialBorrowed && Shared != std::end(Borrowed))
          Object.try_emplace(json::ObjectKey(StringRef(*Shared)), int64_t(I));
        else
          Object[Names[I]] = int64_t(I);
      }
      Objects.push_back(std::move(Object));
      std::vector<ExpectedMember> Members;
      // Members are listed in insertion order, with the index as the value, so a name paired with
      // another member's value shows up as a difference.
      for (size_t I = 0; I < Count; ++I)
        Members.push_back({Names[I], std::to_string(I)});
      // More than the opening bracket means that an object has already been written and a comma is
      // due.
      if (Expected.size() > 1)
        Expected += ",";
      Expected += expectedObjectText(Members);
    }
  EXPECT_EQ(canonicalFromTree(json::Value(std::move(Objects))), Expected + "]");
}
