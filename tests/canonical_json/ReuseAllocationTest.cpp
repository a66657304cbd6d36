//===- tests/canonical_json/ReuseAllocationTest.cpp - Reused room ---------===//
//
// Counts the heap allocations of JsonTextCanonicalizer and of
// JsonLinesCanonicalizer once their room is warm: a record like the ones
// before it costs none, so per-record costs do not eat the reader's speed.
// Replaces operator new and malloc, so this file is a test program of its
// own.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/JsonLines.h"
#include "canonical_json/JsonTextCanonicalizer.h"

#include "support/AllocationCounter.h"
#include "support/Limits.h"

#include "gtest/gtest.h"

#include <string>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

TEST(ReuseAllocationTest, AWarmCanonicalizerAllocatesNothingARecord) {
  // Records of the usual shapes: nested objects and arrays, 17-digit
  // doubles, raw non-ASCII, escapes that stay short.
  const char *const Records[] = {
      R"({"id":12,"name":"Ærøskøbing","tags":["a","b"],"geo":{"lat":55.88014523907861,"lon":10.372193872901832}})",
      R"({"url":"https://example.org/p/1?q=x","price":19.99,"stock":3,"ok":true,"note":null})",
      R"([1,2,3,{"b":[],"a":{}}])",
  };
  JsonTextCanonicalizer Texts(unlimitedLimits());
  for (const char *Record : Records)
    ASSERT_TRUE(bool(Texts.canonicalize(Record)));
  AllocationCounter::start();
  for (int Round = 0; Round < 1000; ++Round)
    for (const char *Record : Records) {
      Expected<StringRef> Canonical = Texts.canonicalize(Record);
      if (!Canonical)
        consumeError(Canonical.takeError());
    }
  AllocationCounter::counting = false;
  EXPECT_EQ(AllocationCounter::allocations, 0u);

  std::string Round;
  for (const char *Record : Records)
    Round += std::string(Record) + "\n";
  std::string Lines;
  for (int Count = 0; Count < 1000; ++Count)
    Lines += Round;
  JsonLinesCanonicalizer Canonicalizer(unlimitedLimits());
  auto OnRecord = [](const JsonLine &, StringRef) { return Error::success(); };
  auto OnFault = [](const JsonLine &, Error Fault) { return Fault; };
  Error Warm = Canonicalizer.canonicalizeLines(Round, 1, 0, OnRecord, OnFault);
  ASSERT_FALSE(bool(Warm));
  AllocationCounter::start();
  Error Err = Canonicalizer.canonicalizeLines(Lines, 1, 0, OnRecord, OnFault);
  AllocationCounter::counting = false;
  EXPECT_FALSE(bool(Err));
  EXPECT_EQ(AllocationCounter::allocations, 0u);
}

} // namespace
