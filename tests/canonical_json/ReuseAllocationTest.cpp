//===- tests/canonical_json/ReuseAllocationTest.cpp - Reused room ---------===//
//
// Counts the heap allocations of JsonTextCanonicalizer and of
// JsonLinesCanonicalizer once their room is warm: a record like the ones
// before it costs none, so per-record costs do not eat the reader's speed.
// Replaces operator new and malloc, so this file is a test program of its
// own.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJsonBuilder.h"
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
  // doubles, raw non-ASCII, escapes that stay short; and those that keep
  // decoded strings: escapes in strings and names, a long escaped string,
  // an object of many names out of order.
  std::string LongEscaped = "\"";
  for (int I = 0; I < 2000; ++I)
    LongEscaped += "line\\n\\u00e9\\t";
  LongEscaped += "\"";
  std::string ManyNames = "{";
  for (int I = 0; I < 300; ++I)
    ManyNames += (I ? ",\"k" : "\"k") + std::to_string((I * 37) % 300) +
                 "\\n\":" + std::to_string(I);
  ManyNames += "}";
  const std::string Records[] = {
      R"({"id":12,"name":"Ærøskøbing","tags":["a","b"],"geo":{"lat":55.88014523907861,"lon":10.372193872901832}})",
      R"({"url":"https://example.org/p/1?q=x","price":19.99,"stock":3,"ok":true,"note":null})",
      R"([1,2,3,{"b":[],"a":{}}])",
      R"({"a\nb":"c\"d","e":["\u00e9\u0000","x\ty"]})",
      R"({"msg":"a\nb"})",
      "[" + LongEscaped + "," + LongEscaped + "]",
      ManyNames,
  };
  JsonTextCanonicalizer Texts(unlimitedLimits());
  for (const std::string &Record : Records)
    ASSERT_TRUE(bool(Texts.canonicalize(Record)));
  AllocationCounter::start();
  for (int Round = 0; Round < 1000; ++Round)
    for (const std::string &Record : Records) {
      Expected<StringRef> Canonical = Texts.canonicalize(Record);
      if (!Canonical)
        consumeError(Canonical.takeError());
    }
  AllocationCounter::counting = false;
  EXPECT_EQ(AllocationCounter::allocations, 0u);

  std::string Round;
  for (const std::string &Record : Records)
    Round += Record + "\n";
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

TEST(ReuseAllocationTest, AWarmBuilderAllocatesNothingASmallValue) {
  CanonicalJsonBuilder Builder(CanonicalJsonLimits::unlimited());
  const uint16_t Astral[] = {0xD83D, 0xDE00, 'x'};
  auto Build = [&] {
    Error Err = Builder.beginObject();
    Err = joinErrors(std::move(Err), Builder.memberName(StringRef("name")));
    Err = joinErrors(std::move(Err), Builder.string(StringRef("a\nb\"c")));
    Err = joinErrors(std::move(Err), Builder.memberName(Astral));
    Err = joinErrors(std::move(Err), Builder.beginArray());
    Err = joinErrors(std::move(Err), Builder.number(0.1));
    Err = joinErrors(std::move(Err), Builder.integer(-7));
    Err = joinErrors(std::move(Err), Builder.numberText("1E2"));
    Err = joinErrors(std::move(Err), Builder.boolean(true));
    Err = joinErrors(std::move(Err), Builder.null());
    Err = joinErrors(std::move(Err), Builder.string(Astral));
    Err = joinErrors(std::move(Err), Builder.endArray());
    Err = joinErrors(std::move(Err), Builder.memberName(StringRef("id")));
    Err = joinErrors(std::move(Err), Builder.number(12));
    Err = joinErrors(std::move(Err), Builder.endObject());
    EXPECT_FALSE(bool(Err));
    consumeError(std::move(Err));
    Expected<StringRef> Text = Builder.finish();
    EXPECT_TRUE(bool(Text));
    if (!Text)
      consumeError(Text.takeError());
  };
  Build();
  AllocationCounter::start();
  for (int Round = 0; Round < 1000; ++Round)
    Build();
  AllocationCounter::counting = false;
  EXPECT_EQ(AllocationCounter::allocations, 0u);
}

} // namespace
