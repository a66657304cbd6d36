//===- tests/canonical_json/AllocationTest.cpp - Heap use of the emitter --===//
//
// Counts the heap allocations that canonicalizeJson makes, through replaced
// global operator new and, where the C library allows, replaced malloc, and
// the most memory canonicalizeJsonText holds at once, through operator new,
// so this file is a test program of its own.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"

#include "support/AllocationCounter.h"
#include "support/ErrorText.h"
#include "support/Limits.h"

#include "gtest/gtest.h"

#include <cstdlib>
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

/// Where an allocation counted by the counter's self-test goes, so that the
/// compiler cannot drop an allocation and its release.
void *volatile Escape;

TEST(AllocationTest, CounterCountsEveryAllocator) {
  struct {
    const char *name;
    bool isMalloc;
    void *(*allocate)();
    void (*release)(void *);
  } Cases[] = {
      // Scalar operator new: the one replaced (AddressSanitizer owns new[]).
      {"operator new", false, [] { return ::operator new(24); },
       [](void *Memory) { ::operator delete(Memory); }},
      {"malloc", true, [] { return std::malloc(24); }, std::free},
      {"calloc", true, [] { return std::calloc(3, 8); }, std::free},
      {"realloc", true, [] { return std::realloc(nullptr, 24); }, std::free},
  };
  for (const auto &Case : Cases) {
    if (Case.isMalloc && !AllocationCounter::countsMalloc)
      continue;
    AllocationCounter::allocations = AllocationCounter::bytes = 0;
    AllocationCounter::counting = true;
    Escape = Case.allocate();
    AllocationCounter::counting = false;
    Case.release(Escape);
    EXPECT_EQ(AllocationCounter::allocations, 1u) << Case.name;
    EXPECT_EQ(AllocationCounter::bytes, 24u) << Case.name;
  }
}

/// A tree shaped like the catalog: \p Count entries of twelve members,
/// nested objects and arrays.
json::Value catalogShaped(int Count) {
  json::Array Entries;
  for (int I = 0; I < Count; ++I) {
    json::Object Entry;
    for (int M = 0; M < 10; ++M)
      Entry["member_" + std::to_string(M)] = "value \"" + std::to_string(I);
    Entry["inputs"] = json::Object{{"max", nullptr}, {"min", I}};
    Entry["list"] = json::Array{"a", 2.5, true, "\xC3\xA9\xF0\x9F\x98\x80"};
    Entries.push_back(std::move(Entry));
  }
  return json::Object{{"entries", std::move(Entries)}};
}

TEST(AllocationTest, ObjectsShareAFewBlocks) {
  // The measuring pass keeps every object's sorted member entries, 16 bytes
  // each and the first 32 inline, and a map from object to entries. Beside
  // the text: the map's first table for a small document; for a catalog,
  // the entries' first block and the map's second table; beyond that blocks
  // that grow fourfold, never one an object. (The 2,600 entries also grow
  // the work stack six times.)
  struct {
    int entries;
    uint64_t maxAllocations;
  } Cases[] = {{1, 2}, {26, 4}, {2600, 17}};
  for (const auto &Case : Cases) {
    HeapUse Use = measureCall(catalogShaped(Case.entries), unlimitedLimits());
    uint64_t Scratch = Use.bytes - (Use.result.size() + 1);
    uint64_t Members = 14 * uint64_t(Case.entries) + 1;
    uint64_t Objects = 2 * uint64_t(Case.entries) + 1;
    EXPECT_LE(Use.allocations, Case.maxAllocations) << Case.entries;
    // At most four times the entries and the map's buckets in the last
    // blocks, and as much again in the blocks before.
    EXPECT_LE(Scratch, 2 * 4 * (16 * Members + 2 * 16 * Objects) + 32 * 1024)
        << Case.entries;
  }
}

/// An array of \p Count numbers, doubles and integers in turn.
json::Array numbers(int Count) {
  json::Array Numbers;
  for (int I = 0; I < Count; ++I)
    Numbers.push_back(I % 2 ? json::Value(I / 7.0) : json::Value(I));
  return Numbers;
}

TEST(AllocationTest, ScratchIsAFewBlocksACall) {
  // Long arrays of scalars keep their numbers' decimals, 16 bytes each, in
  // blocks that double, and a list of those arrays that grows fourfold: a
  // few blocks a call, never one an array. (The 1,000 arrays also grow the
  // measuring pass's work stack four times.)
  json::Array ManyArrays;
  for (int I = 0; I < 1000; ++I)
    ManyArrays.push_back(numbers(64));
  struct {
    const char *name;
    json::Value tree;
    uint64_t numbers;
    uint64_t maxAllocations;
  } Cases[] = {
      {"one array of 100,000", numbers(100000), 100000, 2},
      {"1,000 arrays of 64", std::move(ManyArrays), 64000, 16},
      {"an array of 31", numbers(31), 0, 1},
  };
  for (const auto &Case : Cases) {
    HeapUse Use = measureCall(Case.tree, unlimitedLimits());
    uint64_t Scratch = Use.bytes - (Use.result.size() + 1);
    EXPECT_LE(Use.allocations, Case.maxAllocations) << Case.name;
    // The decimals, at most twice over with the last block's slack, and the
    // list of arrays.
    EXPECT_LE(Scratch, 2 * 16 * Case.numbers + 256 * 1024) << Case.name;
  }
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
  uint64_t DecodedNames = 0;
  for (int I = 0; I < 100000; ++I) {
    DecodedNames += 1 + std::to_string(I).size();
    EscapedNames +=
        (I ? ",\"\\u0061" : "\"\\u0061") + std::to_string(I) + "\":0";
  }
  EscapedNames += "}";
  struct {
    const char *Shape;
    std::string Text;
    /// Values and member names.
    uint64_t Items;
    /// Bytes of escaped strings, decoded.
    uint64_t Decoded;
  } Cases[] = {
      {"tiny objects", "[" + repeated("{\"a\":1}", ",", 131072) + "]",
       1 + 3 * 131072, 0},
      {"ones", "[" + repeated("1", ",", 524288) + "]", 1 + 524288, 0},
      {"deep arrays", std::string(1000000, '[') + std::string(1000000, ']'),
       1000000, 0},
      {"deep objects",
       repeated("{\"a\":", "", 300000) + "0" + std::string(300000, '}'),
       2 * 300000 + 1, 0},
      {"escaped names", EscapedNames, 1 + 2 * 100000, DecodedNames},
  };
  // The text path allocates through operator new alone, whose peak the
  // counter keeps. Beyond the bytes an item: blocks of nodes, the first
  // one's growth, a decoded string's block.
  const uint64_t Fixed = 3 << 20;
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Shape);
    AllocationCounter::start();
    Expected<std::string> Text =
        canonicalizeJsonText(Case.Text, unlimitedLimits());
    AllocationCounter::counting = false;
    ASSERT_TRUE(bool(Text)) << toString(Text.takeError());
    uint64_t Working = AllocationCounter::peakBytes - (Text->size() + 1);
    EXPECT_LE(Working, 24 * Case.Items + Case.Decoded + Fixed)
        << Working / double(Case.Items) << " bytes an item";
  }
}

} // namespace
