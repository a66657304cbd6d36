//===- tests/canonical_json/ReadPathTest.cpp ------------------------------===//
//
// The reader's block scans and fast number conversion against its plain
// code: every text gives the same canonical bytes, or the same error at the
// same byte, on both paths. Texts are built so that each fault falls at
// every place of a sixteen-byte block, and the JSONTestSuite's files are
// read too where the shared test data is present.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/StrictJsonReader.h"
#include "canonical_json/core/ByteScan.h"

#include "support/Limits.h"

#include "llvm/Support/FileSystem.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"

#include "gtest/gtest.h"

#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;
using qxlower::detail::ReadPath;
using qxlower::detail::ScopedReadPath;

namespace {

/// The canonical text of \p Text on \p Path, or the text of its error.
std::string readOn(ReadPath Path, StringRef Text) {
  ScopedReadPath Scope(Path);
  Expected<std::string> Result = canonicalizeJsonText(Text, unlimitedLimits());
  if (!Result)
    return "error: " + toString(Result.takeError());
  return *Result;
}

/// Expects both paths to read \p Text alike.
void expectSameOnBothPaths(StringRef Text) {
  EXPECT_EQ(readOn(ReadPath::Fast, Text), readOn(ReadPath::Portable, Text))
      << "text: " << Text.str();
}

TEST(ReadPathTest, StringFaultsAtEveryPlaceOfABlock) {
  // Each piece is put after 0 to 40 characters of ASCII, or of UTF-8 of
  // two, three or four bytes, so that sequences fall across blocks, inside
  // a string, and the string is ended or cut off: the scans stop at it,
  // step over it, or refuse it at its first byte.
  const std::vector<std::string> Pieces = {
      "",
      "\"",
      "\\n",
      "\\u00e9",
      "\x01",
      "\x1F",
      "\x7F",
      "\xC3\xA9",
      "\xE3\x81\x82",
      "\xF0\x9F\x98\x80",
      "\xC3",
      "\xE3\x81",
      "\xC0\xAF",
      "\xC1\xBF",
      "\xE0\x9F\xBF",
      "\xED\xA0\x80",
      "\xED\x9F\xBF",
      "\xEF\xBF\xBF",
      "\xF0\x8F\xBF\xBF",
      "\xF4\x8F\xBF\xBF",
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\x80",
      "\xFF",
      "\xE3\x81\x22",
      "\xE3\x22\x81",
  };
  const char *const Fillers[] = {"a", "\xC3\xA9", "\xE3\x81\x82",
                                 "\xF0\x9F\x98\x80"};
  for (const std::string &Piece : Pieces)
    for (const char *Filler : Fillers)
      for (size_t Before = 0; Before <= 40; ++Before)
        for (size_t After : {0, 1, 17}) {
          std::string Body;
          for (size_t I = 0; I < Before; ++I)
            Body += Filler;
          Body += Piece + std::string(After, 'b');
          expectSameOnBothPaths("[\"" + Body + "\"]");
          expectSameOnBothPaths("{\"" + Body + "\":1}");
          expectSameOnBothPaths("[\"" + Body);
        }
}

TEST(ReadPathTest, WhitespaceRunsOfEveryLength) {
  for (size_t Length = 0; Length <= 40; ++Length)
    for (char Odd : {' ', '\n', '\r', '\t', '\f', '\v', '\0', 'x'}) {
      std::string Run(Length, ' ');
      if (Length != 0)
        Run[Length / 2] = Odd;
      expectSameOnBothPaths("[" + Run + "1" + Run + "," + Run + "2" + Run +
                            "]" + Run);
      expectSameOnBothPaths("{" + Run + "\"a\"" + Run + ":" + Run + "1}");
    }
}

TEST(ReadPathTest, NumbersOfEveryForm) {
  const char *const Numbers[] = {
      // Shortest digits of 16 and 17 places, as repr and JSON.stringify
      // write them, and texts of the same values that are not shortest.
      "0.1",
      "0.30000000000000004",
      "29.057498729143987",
      "-59.558506859699975",
      "489.5153390481155",
      "0.19793960416252043",
      "0.1000000000000000055511151231257827",
      "0.10000000000000001",
      "1.7976931348623157e308",
      "5e-324",
      "2.2250738585072014e-308",
      "4.9406564584124654e-324",
      "9007199254740993",
      "9007199254740992",
      "18446744073709551615",
      "18446744073709551616",
      "1234567890123456789",
      "12345678901234567890",
      "123456789012345678901",
      "1e21",
      "1e+21",
      "100000000000000000000",
      "1000000000000000000000",
      "1.5e-7",
      "0.0000015",
      "0.00000015",
      "0.000001",
      "1E5",
      "1e-5",
      "2.50",
      "1.0",
      "-1.0e0",
      "123.456e3",
      "0.000",
      "0e10",
      "-0.0",
      "1e-400",
      "1e400",
      "-1e400",
      "1.8e308",
      "1e-320",
      "4.9e-324",
      "2e-324",
      "123456789.12345678",
      "0.1e1",
      "10.0",
      "9.999999999999999e22",
      "1e22",
      "1e23",
      "8.589973e9",
      "1.00000000000000000000000001",
  };
  for (const char *Number : Numbers) {
    expectSameOnBothPaths(Number);
    expectSameOnBothPaths(std::string("[") + Number + "," + Number + "]");
  }
}

TEST(ReadPathTest, ContainersWhoseTextIsCanonical) {
  // The fast path copies a container whose text is already canonical in
  // one piece: each of these is canonical, or is not by one byte, a name
  // out of order, an escape or a number that is not written shortest, at
  // the start, inside or at the end, with empty containers and literals
  // first in their container.
  const char *const Texts[] = {
      "[]",
      "{}",
      "[[]]",
      "[[],1]",
      "[{}]",
      "[[[]]]",
      "{\"a\":[[],{}]}",
      "[true,[null]]",
      "[false]",
      "[[[1]],2]",
      "[[[1]] ,2]",
      "[ [[1]],2]",
      "[[[1]],2 ]",
      "[[[ 1]],2]",
      "{\"a\":1,\"b\":2}",
      "{\"b\":1,\"a\":2}",
      "{\"a\":{\"c\":1,\"b\":2}}",
      "{\"a\" :1}",
      "{\"a\": 1}",
      "[\"x\",\"\\u0041\"]",
      "[\"\\n\"]",
      "{\"\\u0061\":1}",
      "[1.0]",
      "[1,2.50]",
      "[1e3]",
      "[[1],[1.5,2]]",
      "[\"a\",[\"b\",[\"c\"]]]",
      "{\"a\":[{\"b\":[]},{\"c\":{}}],\"d\":\"e\"}",
      "[{\"a\":1},{\"a\":1,\"a\":2}]",
      "[{},[],\"\",0,-1,true]",
      "[[]]\n",
      " [[]]",
      "[0.30000000000000004]",
      "[0.1000000000000000055511151231257827]",
  };
  for (const char *Text : Texts)
    expectSameOnBothPaths(Text);
}

TEST(ReadPathTest, TheJsonTestSuite) {
  std::string Folder = QX_SHARED_TESTDATA "/JSONTestSuite";
  if (!sys::fs::is_directory(Folder))
    GTEST_SKIP() << Folder << " is missing";
  std::error_code EC;
  size_t Files = 0;
  for (sys::fs::directory_iterator It(Folder, EC), End; It != End && !EC;
       It.increment(EC)) {
    if (sys::path::extension(It->path()) != ".json")
      continue;
    ErrorOr<std::unique_ptr<MemoryBuffer>> File =
        MemoryBuffer::getFile(It->path());
    ASSERT_TRUE(bool(File)) << It->path();
    expectSameOnBothPaths((*File)->getBuffer());
    ++Files;
  }
  EXPECT_GT(Files, 100u);
}

} // namespace

TEST(ReadPathTest, NumbersThatTheRandomTextsSeldomSpell) {
  // Six zeros after the point: below 1e-6, so never copied as it stands.
  // Twenty digits: beyond what the fast number path may take whole.
  const std::pair<const char *, const char *> Cases[] = {
      {"0.0000001234", "1.234e-7"},
      {"0.000001234", "0.000001234"},
      {"-0.0000001", "-1e-7"},
      {"40908115016849695000", "40908115016849695000"},
      {"18446744073709551617", "18446744073709552000"},
  };
  for (const auto &[Text, Canonical] : Cases)
    for (ReadPath Path : {ReadPath::Fast, ReadPath::Portable}) {
      EXPECT_EQ(readOn(Path, Text), Canonical) << Text;
      EXPECT_EQ(readOn(Path, "[" + std::string(Text) + "]"),
                "[" + std::string(Canonical) + "]")
          << Text;
    }
}
