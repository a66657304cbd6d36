//===- tests/canonical_json/CanonicalTextWriterTest.cpp -------------------===//
//
// The text road's writer: every way a container holds what it holds, in a
// document of one block of nodes and of many, written as the tree road
// writes the tree LLVM's own parser makes of the same text.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/JsonTextCanonicalizer.h"

#include "support/CanonicalText.h"
#include "support/Limits.h"

#include "llvm/Support/JSON.h"

#include "gtest/gtest.h"

#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

/// What the tree road writes for the tree json::parse makes of \p Text.
std::string canonicalFromLlvmTree(StringRef Text) {
  Expected<json::Value> Tree = json::parse(Text);
  if (!Tree)
    return toString(Tree.takeError());
  return canonicalFromTree(*Tree);
}

TEST(CanonicalTextWriterTest, WritesEveryNestingAsTheTreeRoadDoes) {
  // Containers first, in the middle and last among their members; empty
  // ones; containers whose text is canonical (copied whole) inside ones
  // whose text is not; names and strings with escapes; numbers rewritten;
  // and roots of every kind.
  const char *Texts[] = {
      R"({"b":[1,{"d":[],"c":{}},[[]],"x"],"a":{"z":{"y":[true]},"w":null}})",
      R"([{"b":1,"a":[2,[3,{"d":4,"c":5}]]},[],{},[{}],"s",false])",
      R"({ "b" : [ 1 , 2 ] , "a" : { "k" : [ ] } , "c" : {"q":[1,"2"]} })",
      R"([ [1,2], {"a":1,"b":[3]}, [ {"x":[]} ] ])",
      R"({"\u0062":"\u00e9\n","a\"b":{"\u0063":[1.50,2e3]},"a":-0.50e1})",
      R"({"n":[1E2,{"m":1e-7}],"l":["\u2028",{"\u00e9":1.0}],"k":[[[[[]]]]]})",
      R"([[[[[[{"a":[[[[[1]]]]]}]]]]]])",
      "{\n  \"z\": {\n    \"y\": [\n      1,\n      {\"b\":2,\"a\":1}\n    ]\n "
      " },"
      "\n  \"a\": [\n    {}, [], \"\\t\"\n  ]\n}",
      "[]",
      "{}",
      "[1]",
      R"({"a":1})",
      "true",
      "null",
      "\"\\u0041\"",
      "1.0",
  };
  for (const char *Text : Texts) {
    SCOPED_TRACE(Text);
    EXPECT_EQ(canonicalFromText(Text), canonicalFromLlvmTree(Text));
  }
}

TEST(CanonicalTextWriterTest, WritesMembersOfEverySizeAsTheTreeRoadDoes) {
  // A member whose value is a literal, a number or a string is written in
  // one piece: names and values of each size its copies tell apart, around
  // 4, 8, 16 and 32 bytes, in objects whose members are out of order, so
  // that they are written member by member.
  const size_t Sizes[] = {0,  1,  2,  3,  4,  6,  7,  8,
                          14, 15, 16, 17, 30, 31, 32, 33};
  // Numbers whose text is canonical (of 1 to 15 digits, and two of 18 and
  // 20 bytes) and one rewritten.
  std::vector<std::string> Values = {"null",
                                     "true",
                                     "false",
                                     "1.5e3",
                                     "29.057498729143987",
                                     "-0.19793960416252043"};
  for (size_t Size : Sizes) {
    Values.push_back("\"" + std::string(Size, 's') + "\"");
    if (Size != 0 && Size <= 15)
      Values.push_back(std::string(Size, '7'));
  }
  std::string Text = "[";
  for (size_t Size : Sizes) {
    std::string Name(Size, 'n');
    for (const std::string &Value : Values) {
      if (Text.size() > 1)
        Text += ',';
      Text +=
          "{\"z" + Name + "\":" + Value + ",\"" + Name + "\":" + Value + "}";
    }
  }
  Text += "]";
  std::string Expected = canonicalFromLlvmTree(Text);
  ASSERT_EQ(Expected.find("error"), std::string::npos);
  EXPECT_EQ(canonicalFromText(Text), Expected);
}

TEST(CanonicalTextWriterTest, WritesADocumentOfManyBlocksAsTheTreeRoadDoes) {
  // Far more nodes than one block holds, with containers across each
  // boundary between blocks; read twice by one canonicalizer, which keeps
  // its blocks from the first text for the second.
  std::string Text = "[";
  for (int I = 0; I < 40000; ++I) {
    if (I)
      Text += ",\n";
    Text += "  {\"id\": " + std::to_string(I) + ", \"name\": \"n" +
            std::to_string(I % 97) + "\", \"tags\": [" + std::to_string(I % 7) +
            ", {\"\\u0062\": " + (I % 2 ? "true" : "1.50") +
            ", \"a\": []}], \"active\": false}";
  }
  Text += "]";
  std::string Expected = canonicalFromLlvmTree(Text);
  ASSERT_EQ(Expected.find("error"), std::string::npos);
  EXPECT_EQ(canonicalFromText(Text), Expected);
  JsonTextCanonicalizer Texts(unlimitedLimits());
  for (int Round = 0; Round < 2; ++Round) {
    llvm::Expected<StringRef> Result = Texts.canonicalize(Text);
    ASSERT_TRUE(bool(Result)) << toString(Result.takeError());
    EXPECT_EQ(Result->str(), Expected) << "round " << Round;
  }
}

} // namespace
