//===- tests/canonical_json/AllocationTest.cpp - Heap use of the emitter --===//
//
// Counts the heap allocations that canonicalizeJson makes, and the most
// memory canonicalizeJsonText holds at once, through replaced global
// operator new, so this file is a test program of its own.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"

#include "support/AllocationCounter.h"
#include "support/ErrorText.h"
#include "support/Limits.h"

#include "gtest/gtest.h"

#include <limits>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

/// The heap use of one call.
struct HeapUse {
  uint64_t allocations;
  uint64_t bytes;
  std::string result;
};

HeapUse measureCall(const json::Value &Tree,
                    const CanonicalJsonLimits &Limits) {
  AllocationCounter::allocations = AllocationCounter::bytes = 0;
  AllocationCounter::counting = true;
  Expected<std::string> Text = canonicalizeJson(Tree, Limits);
  AllocationCounter::counting = false;
  HeapUse Use{AllocationCounter::allocations, AllocationCounter::bytes, ""};
  Use.result = Text ? *Text : toString(Text.takeError());
  return Use;
}

/// Tears down a tree of nested one-element arrays level by level; the
/// recursive destructor of json::Value would exhaust the stack.
void destroyNested(json::Value &Tree) {
  while (json::Array *Array = Tree.getAsArray()) {
    if (Array->size() != 1)
      break;
    json::Value Inner = std::move((*Array)[0]);
    Tree = std::move(Inner);
  }
}

TEST(AllocationTest, OutputIsTheOnlyAllocation) {
  // Shaped like a catalog: 26 entries of twelve members, nested objects and
  // arrays, so the work stack stays within its inline entries.
  json::Array Entries;
  for (int I = 0; I < 26; ++I) {
    json::Object Entry;
    for (int M = 0; M < 10; ++M)
      Entry["member_" + std::to_string(M)] = "value \"" + std::to_string(I);
    Entry["inputs"] = json::Object{{"max", nullptr}, {"min", I}};
    Entry["list"] = json::Array{"a", 2.5, true, "\xC3\xA9\xF0\x9F\x98\x80"};
    Entries.push_back(std::move(Entry));
  }
  json::Value Document = json::Object{{"entries", std::move(Entries)}};
  HeapUse Use = measureCall(Document, unlimitedLimits());
  EXPECT_EQ(Use.allocations, 1u);
  EXPECT_EQ(Use.bytes, Use.result.size() + 1); // the text and its NUL
}

TEST(AllocationTest, HostileTreesAreRefusedWithoutLargeAllocations) {
  CanonicalJsonLimits Limits = catalogSizedLimits();
  const uint64_t Small = 4096; // about the error message alone

  json::Value Deep = nullptr;
  for (int I = 0; I < 100000; ++I) {
    json::Array Level;
    Level.push_back(std::move(Deep));
    Deep = std::move(Level);
  }
  HeapUse Use = measureCall(Deep, Limits);
  EXPECT_EQ(Use.result, bindingError("maximum depth exceeded"));
  EXPECT_LT(Use.bytes, Small);
  destroyNested(Deep);

  json::Array Wide;
  Wide.reserve(1000000);
  for (int I = 0; I < 1000000; ++I)
    Wide.push_back(I);
  Use = measureCall(json::Value(std::move(Wide)), Limits);
  EXPECT_EQ(Use.result, bindingError("array element limit exceeded"));
  EXPECT_LT(Use.bytes, Small);

  json::Object Many;
  for (int I = 0; I < 100000; ++I)
    Many[std::to_string(I)] = I;
  Use = measureCall(json::Value(std::move(Many)), Limits);
  EXPECT_EQ(Use.result, bindingError("object member limit exceeded"));
  EXPECT_LT(Use.bytes, Small);

  Use = measureCall(json::Array{std::string(Limits.maxStringBytes + 1, 'x')},
                    Limits);
  EXPECT_EQ(Use.result, bindingError("string byte limit exceeded"));
  EXPECT_LT(Use.bytes, Small);
}

/// Repeats \p Part, joined by \p Separator, \p Count times.
std::string repeated(StringRef Part, StringRef Separator, size_t Count) {
  std::string Text;
  Text.reserve(Count * (Part.size() + Separator.size()));
  for (size_t I = 0; I < Count; ++I) {
    if (I != 0)
      Text += Separator;
    Text += Part;
  }
  return Text;
}

TEST(AllocationTest, TextCostsAtMost24BytesAValueAndName) {
  // The shapes that cost the most a byte of text: a node per byte or two,
  // the deepest nesting, and names that must be decoded.
  std::string EscapedNames = "{";
  for (int I = 0; I < 100000; ++I)
    EscapedNames +=
        (I ? ",\"\\u0061" : "\"\\u0061") + std::to_string(I) + "\":0";
  EscapedNames += "}";
  struct {
    const char *Shape;
    std::string Text;
    /// Values and member names.
    uint64_t Items;
  } Cases[] = {
      {"tiny objects", "[" + repeated("{\"a\":1}", ",", 131072) + "]",
       1 + 3 * 131072},
      {"ones", "[" + repeated("1", ",", 524288) + "]", 1 + 524288},
      {"deep arrays", std::string(1000000, '[') + std::string(1000000, ']'),
       1000000},
      {"deep objects",
       repeated("{\"a\":", "", 300000) + "0" + std::string(300000, '}'),
       2 * 300000 + 1},
      {"escaped names", EscapedNames, 1 + 2 * 100000},
  };
  // Blocks of nodes, the first one's growth, a decoded string's block.
  const uint64_t Fixed = 3 << 20;
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Shape);
    AllocationCounter::start();
    Expected<std::string> Text =
        canonicalizeJsonText(Case.Text, unlimitedLimits());
    AllocationCounter::counting = false;
    ASSERT_TRUE(bool(Text)) << toString(Text.takeError());
    uint64_t Working = AllocationCounter::peakBytes - (Text->size() + 1);
    EXPECT_LE(Working, 24 * Case.Items + Fixed)
        << Working / double(Case.Items) << " bytes an item";
  }
}

} // namespace
