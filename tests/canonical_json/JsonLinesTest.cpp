//===- tests/canonical_json/JsonLinesTest.cpp -----------------------------===//
//
// JsonLinesCanonicalizer: the records of JSON Lines, whole or fed block by
// block, give what canonicalizeJsonText gives for each line, at the line's
// number and offset; a fault handler may stop the run. JsonTextCanonicalizer,
// which reuses its document from text to text, gives what a fresh reader
// gives, in one step or two, with negative zero allowed or not, and tells a
// follower of its text only bytes that are final.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/JsonLines.h"
#include "canonical_json/JsonTextCanonicalizer.h"
#include "canonical_json/StrictJsonReader.h"

#include "support/CanonicalText.h"
#include "support/ErrorText.h"
#include "support/Limits.h"

#include "gtest/gtest.h"

#include <memory>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

/// What canonicalizeJsonText gives for \p Text: its canonical text, or its
/// error's text.
std::string singleText(StringRef Text) {
  Expected<std::string> Result = canonicalizeJsonText(Text, unlimitedLimits());
  if (!Result)
    return toString(Result.takeError());
  return *Result;
}

/// One line of what the canonicalizer handed on.
std::string entry(const JsonLine &Line, StringRef Result) {
  return std::to_string(Line.number) + "@" + std::to_string(Line.offset) +
         (Line.endsWithLineFeed ? " " : " (no LF) ") + Result.str();
}

/// The entries of every record and fault that \p Canonicalize hands on to
/// the handlers it is given, going on after each fault.
template <typename Run> std::vector<std::string> transcript(Run Canonicalize) {
  std::vector<std::string> Entries;
  auto OnRecord = [&](const JsonLine &Line, StringRef Canonical) {
    Entries.push_back(entry(Line, Canonical));
    return Error::success();
  };
  auto OnFault = [&](const JsonLine &Line, Error Fault) {
    Entries.push_back(entry(Line, toString(std::move(Fault))));
    return Error::success();
  };
  Canonicalize(JsonLinesCanonicalizer::RecordHandler(OnRecord),
               JsonLinesCanonicalizer::FaultHandler(OnFault));
  return Entries;
}

// Each kind of line: CR LF, blank lines of every blank byte, escapes, raw
// non-ASCII, a refused record (its column is the column in its line), a
// record whose CR is inside it, and a last line without LF.
const char *const Input = "{\"b\":1,\"a\":[1.50,2e0]}\r\n"
                          "\n"
                          " \t\r\r\n"
                          "[\"\\u00e9\",\"\xC3\xA9\"]\n"
                          "  [1,]\n"
                          "{\"x\":\r1}\n"
                          "\r\n"
                          "{\"a\":1,\"a\":2}\n"
                          "\t3e0 ";

/// The record lines of Input, as canonicalizeJsonText reads each.
struct ExpectedLine {
  uint64_t number;
  std::string line;
  bool endsWithLineFeed;
};
const ExpectedLine RecordLines[] = {
    {1, "{\"b\":1,\"a\":[1.50,2e0]}", true},
    {4, "[\"\\u00e9\",\"\xC3\xA9\"]", true},
    {5, "  [1,]", true},
    {6, "{\"x\":\r1}", true},
    {8, "{\"a\":1,\"a\":2}", true},
    {9, "\t3e0 ", false},
};

std::vector<std::string> expectedTranscript() {
  std::vector<std::string> Entries;
  for (const ExpectedLine &Line : RecordLines) {
    JsonLine Where;
    Where.number = Line.number;
    Where.offset = StringRef(Input).find(Line.line);
    Where.endsWithLineFeed = Line.endsWithLineFeed;
    Entries.push_back(entry(Where, singleText(Line.line)));
  }
  return Entries;
}

TEST(JsonLinesTest, EachRecordIsWhatTheSingleTextReaderGives) {
  JsonLinesCanonicalizer Lines(unlimitedLimits());
  std::vector<std::string> Seen = transcript([&](auto OnRecord, auto OnFault) {
    EXPECT_EQ(
        errorText(Lines.canonicalizeLines(Input, 1, 0, OnRecord, OnFault)),
        "success");
  });
  EXPECT_EQ(Seen, expectedTranscript());
  // The fixture's faults are the reader's, at the column in their line.
  EXPECT_EQ(Seen[2],
            "5@" + std::to_string(StringRef(Input).find("  [1,]")) +
                " QXLOWER-BINDING-JSON: trailing comma at byte 4 (line 1, "
                "column 5)");
}

TEST(JsonLinesTest, EveryCutIntoBlocksGivesTheSameRecords) {
  StringRef Text(Input);
  std::vector<std::string> Expected = expectedTranscript();
  for (size_t BlockSize = 1; BlockSize <= Text.size(); ++BlockSize) {
    JsonLinesCanonicalizer Lines(unlimitedLimits());
    std::vector<std::string> Seen =
        transcript([&](auto OnRecord, auto OnFault) {
          for (size_t At = 0; At < Text.size(); At += BlockSize)
            EXPECT_EQ(errorText(Lines.feed(Text.substr(At, BlockSize), OnRecord,
                                           OnFault)),
                      "success");
          EXPECT_EQ(errorText(Lines.finish(OnRecord, OnFault)), "success");
        });
    EXPECT_EQ(Seen, Expected) << "blocks of " << BlockSize;
  }
}

TEST(JsonLinesTest, AFaultHandlerThatReturnsTheFaultStopsThere) {
  JsonLinesCanonicalizer Lines(unlimitedLimits());
  std::vector<uint64_t> Records;
  auto OnRecord = [&](const JsonLine &Line, StringRef) {
    Records.push_back(Line.number);
    return Error::success();
  };
  auto OnFault = [](const JsonLine &, Error Fault) { return Fault; };
  Error Stopped = Lines.feed("[1]\n[2]\n[3,]\n[4]\n", OnRecord, OnFault);
  EXPECT_EQ(
      errorText(std::move(Stopped)),
      "QXLOWER-BINDING-JSON: trailing comma at byte 2 (line 1, column 3)");
  EXPECT_EQ(Records, (std::vector<uint64_t>{1, 2}));
}

TEST(JsonLinesTest, AReusedReaderGivesWhatAFreshOneGives) {
  // Texts that leave state behind: many nodes past the first block, many
  // members, decoded strings, a refusal halfway, deep nesting, and the
  // member orders kept from text to text: names of the same sizes and
  // first bytes in another order, a repeated name, more shapes than are
  // kept.
  std::string Large = "[";
  for (int I = 0; I < 30000; ++I)
    Large += "{\"b\":" + std::to_string(I) + ",\"a\":\"\\u00e9\"},";
  Large.back() = ']';
  const std::string Texts[] = {
      Large,
      R"({"z":1,"y":{"x":[true,false,null]}})",
      R"({"a":"\n\u0041","b":[1,2,{"c":"d","b":"e"}]})",
      R"({"a":[1,2,{"b":1,"b":2}]})",
      "[" + std::string(1000, '[') + std::string(1001, ']'),
      R"({"\u0062":1,"a":2})",
      "[]",
      R"({"bb":1,"ba":2,"bc":3})",
      R"({"bc":1,"ba":2,"bb":3})",
      R"({"bc":1,"ba":2,"bc":3})",
      R"({"b\u0062":1,"ba":2,"bc":3})",
  };
  std::vector<std::string> Shapes(std::begin(Texts), std::end(Texts));
  for (char Name = 'a'; Name <= 'l'; ++Name)
    Shapes.push_back(std::string("{\"z\":0,\"") + Name + "\":1}");
  JsonTextCanonicalizer Reused(unlimitedLimits());
  // The same in two steps, read and then written into fresh room of the
  // size read gave (a large one mapped before it is written).
  JsonTextCanonicalizer InSteps(unlimitedLimits());
  for (int Round = 0; Round < 2; ++Round)
    for (const std::string &Text : Shapes) {
      Expected<StringRef> Ours = Reused.canonicalize(Text);
      std::string Result = Ours ? Ours->str() : toString(Ours.takeError());
      EXPECT_EQ(Result, singleText(Text)) << Text.substr(0, 40);
      Expected<size_t> Size = InSteps.read(Text);
      if (!Size) {
        EXPECT_EQ(toString(Size.takeError()), singleText(Text));
        continue;
      }
      std::unique_ptr<char[]> Room(new char[*Size]);
      InSteps.write(MutableArrayRef<char>(Room.get(), *Size));
      EXPECT_EQ(std::string(Room.get(), *Size), singleText(Text))
          << Text.substr(0, 40);
    }
}

TEST(JsonLinesTest, NegativeZeroIsZeroWhenAllowed) {
  StrictJsonOptions Allow;
  Allow.allowNegativeZero = true;
  struct {
    const char *Text;
    const char *Allowed;
  } Cases[] = {
      {"-0", "0"},
      {"[-0.0,-0e5,-0.000E+3,-1e-400,-0.5]", "[0,0,0,0,-0.5]"},
      {R"({"-0":-0})", R"({"-0":0})"},
      // The duplicate name is found by reading the text again up to it,
      // with the same options, so that the -0 before it does not fail.
      {R"({"a":-0,"\u0061":1})", "QXLOWER-BINDING-JSON: duplicate member "
                                 "name at byte 8 (line 1, column 9)"},
  };
  for (const auto &Case : Cases) {
    JsonTextCanonicalizer Allowing(unlimitedLimits(), Allow);
    Expected<StringRef> Result = Allowing.canonicalize(Case.Text);
    EXPECT_EQ(Result ? Result->str() : toString(Result.takeError()),
              Case.Allowed)
        << Case.Text;
    // Every entry point that reads text takes the options.
    EXPECT_EQ(
        textOrError(canonicalizeJsonText(Case.Text, unlimitedLimits(), Allow)),
        Case.Allowed)
        << Case.Text;
    Expected<json::Value> Tree =
        parseStrictJson(Case.Text, unlimitedLimits(), Allow);
    EXPECT_EQ(Tree ? textOrError(canonicalizeJson(*Tree, unlimitedLimits()))
                   : toString(Tree.takeError()),
              Case.Allowed)
        << Case.Text;
    JsonLinesCanonicalizer Lines(unlimitedLimits(), Allow);
    std::string FromLines;
    cantFail(Lines.canonicalizeLines(
        Case.Text, 1, 0,
        [&](const JsonLine &, StringRef Canonical) {
          FromLines = Canonical.str();
          return Error::success();
        },
        [&](const JsonLine &, Error Fault) {
          FromLines = toString(std::move(Fault));
          return Error::success();
        }));
    EXPECT_EQ(FromLines, Case.Allowed) << Case.Text;
    // By default, as canonicalizeJsonText: refused.
    JsonTextCanonicalizer Strict(unlimitedLimits());
    Expected<StringRef> Refused = Strict.canonicalize(Case.Text);
    EXPECT_EQ(Refused ? Refused->str() : toString(Refused.takeError()),
              singleText(Case.Text))
        << Case.Text;
  }
}

TEST(JsonLinesTest, AFollowerIsToldOnlyFinalBytesEveryStep) {
  // Each way the writer writes: a canonical array copied whole, a long raw
  // string, a decoded string, numbers rewritten, names sorted.
  std::string Long;
  for (int I = 0; I != 700; ++I)
    Long += "r\xC3\xA9sum\xC3\xA9 ";
  std::string Text = R"({"z":[1,2,"three",[4],{"a":5}],"long":")" + Long +
                     R"(","esc":"\u00e9\n\u2028","n":[1.50,2e3,-0.25,1E-7],)"
                     R"("obj":{"y":1,"x":{"b":2,"a":[true,null,false]}}})";
  std::string Whole = singleText(Text);
  ASSERT_EQ(Whole.find("QXLOWER"), std::string::npos) << Whole;
  for (size_t Step :
       {size_t(1), size_t(7), size_t(64), size_t(4096), size_t(1) << 20}) {
    JsonTextCanonicalizer Texts(unlimitedLimits());
    // The room first holds other bytes, so that what is told before it is
    // written cannot match by chance.
    ASSERT_TRUE(
        bool(Texts.canonicalize("\"" + std::string(Whole.size(), 'x') + "\"")));
    size_t Last = 0;
    size_t Calls = 0;
    Expected<StringRef> Result = Texts.canonicalize(
        Text,
        [&](StringRef Written) {
          ++Calls;
          EXPECT_EQ(Written, StringRef(Whole).take_front(Written.size()))
              << "step " << Step;
          EXPECT_GE(Written.size(), Last);
          EXPECT_LE(Written.size() - Last, Step) << "step " << Step;
          Last = Written.size();
        },
        Step);
    ASSERT_TRUE(bool(Result)) << toString(Result.takeError());
    EXPECT_EQ(*Result, Whole);
    EXPECT_EQ(Last, Whole.size()) << "step " << Step;
    EXPECT_GE(Calls, Whole.size() / Step) << "step " << Step;
  }
}

} // namespace
