//===- tests/canonical_json/ReadPathTest.cpp ------------------------------===//
//
// The reader's fast code (block scans, fast numbers, copies, shortcuts)
// against its reference code (ReadPath::Reference): every text gives the same
// canonical bytes, or the same error at the same byte, on both paths. Texts are
// built so that each fault falls at every place of a sixteen-byte block,
// number tokens end at every distance from the end of the text, and the
// JSONTestSuite's files are read too where the shared test data is present.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/StrictJsonReader.h"
#include "canonical_json/text/ByteScan.h"

#include "support/Limits.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"

#include "gtest/gtest.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;
using qxlower::detail::ReadPath;
using qxlower::detail::ScopedReadPath;

namespace {

/// The canonical text of \p Text on \p Path, or the text of its error.
/// The text is read from a copy of its exact size, so that a read past its
/// end is one past the allocation, which the sanitizers see.
std::string readOn(ReadPath Path, StringRef Text,
                   const CanonicalJsonLimits &Limits = unlimitedLimits()) {
  ScopedReadPath Scope(Path);
  std::unique_ptr<char[]> Copy(new char[Text.size()]);
  std::copy(Text.begin(), Text.end(), Copy.get());
  Expected<std::string> Result =
      canonicalizeJsonText(StringRef(Copy.get(), Text.size()), Limits);
  if (!Result)
    return "error: " + toString(Result.takeError());
  return *Result;
}

/// Expects both paths to read \p Text alike.
void expectSameOnBothPaths(StringRef Text) {
  EXPECT_EQ(readOn(ReadPath::Fast, Text), readOn(ReadPath::Reference, Text))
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

TEST(ReadPathTest, EveryLimitFromZeroToFarBeyondTheText) {
  // The fast path leaves unchecked the limits that a text is too short to
  // reach: each limit, at every value from zero to forty times the text's
  // size, must still pass or refuse as the reference path does, at the same
  // byte. Numbers that write far more than their text, escapes that write
  // less, names, UTF-8 and texts cut short.
  using L = CanonicalJsonLimits;
  uint64_t L::*const Fields[] = {&L::maxOutputBytes,      &L::maxDepth,
                                 &L::maxStructuralWork,   &L::maxStringBytes,
                                 &L::maxTotalStringBytes, &L::maxArrayElements,
                                 &L::maxObjectMembers};
  const char *const Texts[] = {
      "[1e20,1e20,1e20,1e20]",
      "[-9e20,1E+20,5e-324,1e9]",
      "\"abcdefghijklmnop\"",
      "\"\\u0041\\u00e9\\n\\/\\\"\xC3\xA9\xF0\x9F\x98\x80\"",
      "{\"name\":\"x\\ty\",\"b\":[[1e20],{\"\":true}],\"c\":null}",
      "[ \"a\" , [ { } ] , 1e20 ]",
      "[[[\"abcdefgh",
      "{\"a\":1e20",
  };
  for (const char *Text : Texts)
    for (uint64_t L::*Field : Fields) {
      uint64_t Size = StringRef(Text).size();
      for (uint64_t Limit = 0; Limit <= 40 * Size; ++Limit) {
        CanonicalJsonLimits Limits = limitsWith(Field, Limit);
        ASSERT_EQ(readOn(ReadPath::Fast, Text, Limits),
                  readOn(ReadPath::Reference, Text, Limits))
            << "text: " << Text << ", limit " << Limit;
      }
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

/// The number tokens the fast scan has edges for: runs of 1 to 20 digits
/// before and after a point (eight a step, so each length ends at another
/// place of a word), 19 and 20 significant digits, integers about 2^53 and
/// 2^64, zeros after "0.", exponents of one to five digits, and the faults
/// the plain path must report.
std::vector<std::string> numberTokens() {
  const std::string Digits = "40908115016849695000123";
  const std::string Nines = "99999999999999999999";
  std::vector<std::string> Tokens;
  for (size_t Length = 1; Length <= 20; ++Length) {
    std::string Run = Digits.substr(0, Length);
    Tokens.push_back(Run);
    Tokens.push_back("-" + Run);
    Tokens.push_back(Nines.substr(0, Length));
    Tokens.push_back("1" + std::string(Length - 1, '0'));
    Tokens.push_back("7." + Run);
    Tokens.push_back("-0." + Run);
    Tokens.push_back(Run + "." + Digits.substr(3, 20 - Length + 1));
    Tokens.push_back(Run + ".5");
    Tokens.push_back("0." + std::string(Length - 1, '0') + "7");
    Tokens.push_back("0." + std::string(Length - 1, '0') + "70");
    Tokens.push_back(Run + "e" + std::to_string(Length));
    Tokens.push_back(Run + "E-" + std::to_string(Length * 15));
  }
  const char *const Others[] = {
      // Integers about 2^53 and about 2^64, and 19 and 20 digits.
      "9007199254740991", "9007199254740992", "9007199254740993",
      "-9007199254740993", "18446744073709551615", "18446744073709551616",
      "9999999999999999999", "10000000000000000000", "40908115016849695000",
      "4090811501684969500", "1000000000000000000000", "999999999999999",
      "1234567890123456", "12345678901234567",
      // Shortest digits and texts of the same values that are not.
      "0.1", "0.10000000000000001", "0.30000000000000004", "29.057498729143987",
      "-65.613616999999977", "43.420273000000009", "4.9406564584124654e-324",
      "2.2250738585072014e-308", "1.7976931348623157e308",
      "1.7976931348623158e308",
      // Every layout of the canonical text, and texts laid out otherwise.
      "0.000001", "0.0000001", "0.00000123456789012345", "1e21", "1e+21",
      "1e20", "100000000000000000000", "1.5e-7", "12.5e1", "125E-1", "1.0",
      "2.50", "10.0", "0.0", "-0.0", "0", "-0", "0e5", "-0e-5", "1e0", "1E+0",
      "1e-0", "1e0005", "1e00005", "1e400", "1e-400", "5e-324", "2e-324",
      "1e-320",
      // Faults: the plain path's messages and positions.
      "-", "--1", "-a", "+1", "01", "-01", "00", "00.5", "1.", "1.e5", ".5",
      "1e", "1e+", "1e-", "1e+-1", "1.5e", "0x10", "1..2", "1ee2", "1.5.5",
      "1e5.5", "-.5", "1.5e5e5"};
  Tokens.insert(Tokens.end(), std::begin(Others), std::end(Others));
  return Tokens;
}

TEST(ReadPathTest, NumberTokensAtEveryPlaceNearTheEndOfTheText) {
  // The fast scan reads a word at a time, and the last eight bytes of the
  // text shifted where fewer are left: each token is read as the whole
  // text after 0 to 16 spaces (its last byte the text's), and in an array
  // followed by 0 to 9 more bytes, so that it ends at every distance from
  // the end; texts shorter than eight bytes take the plain path alone.
  for (const std::string &Token : numberTokens()) {
    for (size_t Before = 0; Before <= 16; ++Before) {
      std::string Spaces(Before, ' ');
      expectSameOnBothPaths(Spaces + Token);
      expectSameOnBothPaths(Spaces + Token + "\n");
    }
    for (size_t After = 0; After <= 9; ++After) {
      std::string Tail = "]" + std::string(After, ' ');
      expectSameOnBothPaths("[" + Token + Tail);
      expectSameOnBothPaths("[" + Token + "," + Token + Tail);
      expectSameOnBothPaths("{\"a\":" + Token + "}" + std::string(After, ' '));
    }
    // Followed by what may not follow a number.
    for (const char *Next : {"x", ".", "e", "-", "0", "\"", "\x80"})
      expectSameOnBothPaths("[" + Token + Next + "       ]");
  }
}

TEST(ReadPathTest, NumberTextsBothPathsWriteAsV8Does) {
  // Each text, read on either path, gives the canonical text beside it:
  // V8's String(Number(text)). Digit counts of 1 to 17 in each layout, so
  // that each group of eight digits and each place of the point is
  // written.
  struct Case {
    const char *Text;
    const char *Canonical;
  };
  const Case Cases[] = {
      {"1.0", "1"},
      {"12.0e0", "12"},
      {"1234567.0", "1234567"},
      {"12345678.0", "12345678"},
      {"123456789.0", "123456789"},
      {"1234567890123456.0", "1234567890123456"},
      {"12345678901234567.0", "12345678901234568"},
      {"1.50", "1.5"},
      {"12345.6780", "12345.678"},
      {"1234567.8900", "1234567.89"},
      {"12345678.90", "12345678.9"},
      {"1234567890.1234560", "1234567890.123456"},
      {"123456789012345.60", "123456789012345.6"},
      {"1234567890123456.70", "1234567890123456.8"},
      {"0.12345678901234567", "0.12345678901234566"},
      {"12.345678901234567", "12.345678901234567"},
      {"1234567.8901234567", "1234567.8901234567"},
      {"-65.613616999999977", "-65.61361699999998"},
      {"43.420273000000009", "43.42027300000001"},
      {"-65.6136170000000", "-65.613617"},
      // 16 and 17 digits: the value's shortest, nearest digits; a neighbour
      // one unit off that reads as the same value; a decimal of fewer
      // digits within half a gap; the first value of a binade.
      {"-3.640942773334231", "-3.640942773334231"},
      {"0.19793960416252043", "0.19793960416252043"},
      {"0.19793960416252042", "0.19793960416252043"},
      {"0.19793960416252044", "0.19793960416252043"},
      {"1.9999999999999998", "1.9999999999999998"},
      {"123456789012.34568", "123456789012.34567"},
      {"9007199254740.9931", "9007199254740.992"},
      {"1.0000000000000003", "1.0000000000000002"},
      {"0.30000000000000003", "0.30000000000000004"},
      {"0.10000000000000001", "0.1"},
      {"5.0000000000000009", "5.000000000000001"},
      {"1.0000000000000001", "1"},
      {"0.50000000000000001", "0.5"},
      {"0.49999999999999999", "0.5"},
      {"0.000012345670", "0.00001234567"},
      {"0.0000012345678901234567", "0.0000012345678901234567"},
      {"1.5e-7", "1.5e-7"},
      {"123456789e-20", "1.23456789e-12"},
      {"1.2345678901234567e-100", "1.2345678901234567e-100"},
      {"1E21", "1e+21"},
      {"12345678901234567e10", "1.2345678901234568e+26"},
      {"5e-324", "5e-324"},
      {"1.7976931348623157E+308", "1.7976931348623157e+308"},
      {"100E18", "100000000000000000000"},
      {"123456789012345678901", "123456789012345680000"},
      {"40908115016849695000", "40908115016849695000"},
      {"40908115016849695001", "40908115016849695000"},
      {"18446744073709551615", "18446744073709552000"},
      {"9007199254740993", "9007199254740992"},
      {"-0.0000", "error"},
  };
  for (const Case &C : Cases)
    for (ReadPath Path : {ReadPath::Fast, ReadPath::Reference}) {
      std::string Text = std::string("[") + C.Text + "]";
      std::string Expected = std::string("[") + C.Canonical + "]";
      std::string Got = readOn(Path, Text);
      if (StringRef(C.Canonical) == "error")
        EXPECT_EQ(Got.rfind("error: ", 0), 0u) << C.Text;
      else
        EXPECT_EQ(Got, Expected) << C.Text;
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

/// The files of the JSONTestSuite that JSON allows (y_) and the reader
/// refuses on purpose, for what I-JSON forbids or has no canonical text
/// for: a repeated member name, negative zero.
const StringRef IntendedRefusals[] = {
    "y_number_minus_zero.json",
    "y_number_negative_zero.json",
    "y_object_duplicated_key.json",
    "y_object_duplicated_key_and_value.json",
};

/// Expects the reader's verdict on the JSONTestSuite file \p Name, whose
/// reading gave \p Result: y_ files accepted but for IntendedRefusals, n_
/// files refused, i_ files either.
void expectVerdict(StringRef Name, StringRef Result) {
  bool Refused = Result.take_front(7) == "error: ";
  if (Name.take_front(2) == "n_") {
    EXPECT_TRUE(Refused) << Name.str() << " accepted: " << Result.str();
  }
  if (Name.take_front(2) == "y_") {
    EXPECT_EQ(Refused, llvm::is_contained(IntendedRefusals, Name))
        << Name.str() << ": " << Result.str();
  }
}

TEST(ReadPathTest, TheJsonTestSuite) {
  std::string Folder = QXLOWER_SHARED_TESTDATA "/JSONTestSuite";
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
    expectVerdict(sys::path::filename(It->path()),
                  readOn(ReadPath::Fast, (*File)->getBuffer()));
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
    for (ReadPath Path : {ReadPath::Fast, ReadPath::Reference}) {
      EXPECT_EQ(readOn(Path, Text), Canonical) << Text;
      EXPECT_EQ(readOn(Path, "[" + std::string(Text) + "]"),
                "[" + std::string(Canonical) + "]")
          << Text;
    }
}
