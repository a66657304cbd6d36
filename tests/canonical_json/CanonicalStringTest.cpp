//===- tests/canonical_json/CanonicalStringTest.cpp -----------------------===//

#include "canonical_json/CanonicalString.h"
#include "canonical_json/core/CanonicalStringDetail.h"

#include "support/ErrorText.h"

#include "llvm/Support/JSON.h"
#include "gtest/gtest.h"

#include <string>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;
using namespace std::string_literals;

namespace {

/// An output for writeValidCanonicalString that refuses a null source, as
/// memcpy does: a copy of nothing from nowhere is a fault too.
struct StringAppender {
  // A reference, so the bytes land in the caller's own string, which must outlive the appender.
  std::string &Text;
  void write(const char *Data, size_t Size) {
    // On a null pointer the assertion returns from write before the append, so the test is marked
    // failed without the append being reached.
    ASSERT_NE(Data, nullptr) << "write of " << Size << " bytes from null";
    Text.append(Data, Size);
  }
};

// One input and the exact output it must give, surrounding quotes included. Both are std::string,
// not C strings, so that a zero byte inside the text keeps its place.
struct ValidString {
  std::string Bytes;
  std::string Canonical;
};

// Together the rows hold each control byte from 0x00 to 0x1F. Five of them (\b \t \n \f \r) take a
// two-byte escape and the others the six-byte form with lower-case hex digits, while the slash,
// 0x7F and multi-byte characters stay as they are. The s suffix matters for "\0"s: without it the
// row would be an empty string.
const ValidString ValidStrings[] = {
    {""s, "\"\""s},
    {"\0"s, "\"\\u0000\""s},
    {"A/\x7F"s, "\"A/\x7F\""s},
    {"\x0B\x1F"s, "\"\\u000b\\u001f\""s},
    {"\x01\x02\x03\x04\x05\x06\x07\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17"
     "\x18\x19\x1A\x1B\x1C\x1D\x1E"s,
     "\"\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007\\u000e\\u000f"
     "\\u0010\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017\\u0018\\u0019"
     "\\u001a\\u001b\\u001c\\u001d\\u001e\""s},
    {"\b\t\n\f\r\"\\"s, "\"\\b\\t\\n\\f\\r\\\"\\\\\""s},
    {"a\"b\\c"s, "\"a\\\"b\\\\c\""s},
    {"\xC3\xA9"s, "\"\xC3\xA9\""s},
    // U+2028, U+2029, U+FFFE, U+FFFF, U+10FFFF and U+1F600 are written raw.
    {"\xE2\x80\xA8\xE2\x80\xA9"s, "\"\xE2\x80\xA8\xE2\x80\xA9\""s},
    {"\xEF\xBF\xBE\xEF\xBF\xBF\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80"s,
     "\"\xEF\xBF\xBE\xEF\xBF\xBF\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80\""s},
};

// Writing and measuring are two separate calls on the same bytes, and both are held to one
// expected text, so a change to the escapes in one that misses the other fails here.
TEST(CanonicalStringTest, WritesMinimalEscapesAndMeasuresExactly) {
  for (const ValidString &Case : ValidStrings) {
    SCOPED_TRACE(Case.Canonical);
    std::string Written;
    raw_string_ostream OS(Written);
    ASSERT_EQ(errorText(writeCanonicalString(Case.Bytes, OS)), "success");
    EXPECT_EQ(OS.str(), Case.Canonical);

    Expected<uint64_t> Length = canonicalStringLength(Case.Bytes);
    ASSERT_TRUE(bool(Length));
    // The length counts quotes and escapes, not input bytes: the single byte 0x00 becomes a quote,
    // six bytes of escape and a quote, which makes 8.
    EXPECT_EQ(*Length, Case.Canonical.size());
  }
}

TEST(CanonicalStringTest, EmptyTextWithoutDataIsTheEmptyString) {
  // StringRef() has a null data pointer, which no byte copy may be given.
  const StringRef NoData;
  // Guards the premise of the test: if an empty StringRef had a data pointer, the checks below
  // would pass without trying the null case.
  ASSERT_EQ(NoData.data(), nullptr);
  std::string Written;
  raw_string_ostream OS(Written);
  ASSERT_EQ(errorText(writeCanonicalString(NoData, OS)), "success");
  EXPECT_EQ(OS.str(), "\"\"");
  // Starts non-empty to show that the text is added behind what is there: "x" must become x
  // followed by two quotes, not be replaced by them.
  std::string Appended = "x";
  ASSERT_EQ(errorText(appendCanonicalString(NoData, Appended)), "success");
  EXPECT_EQ(Appended, "x\"\"");
  std::string Valid;
  // The appender fails on a null source, so the two quotes must arrive without a zero-size write
  // of the missing text between them.
  StringAppender Out{Valid};
  writeValidCanonicalString(NoData, Out);
  EXPECT_EQ(Valid, "\"\"");
  Expected<uint64_t> Length = canonicalStringLength(NoData);
  ASSERT_TRUE(bool(Length));
  EXPECT_EQ(*Length, 2u);
  Expected<Utf16Units> Units = decodeUtf8ToUtf16(NoData);
  ASSERT_TRUE(bool(Units));
  EXPECT_TRUE(Units->empty());
  // The order is strict: the empty name comes before "a", not after it, and not before itself.
  EXPECT_TRUE(compareMemberNameBytes(NoData, "a"));
  EXPECT_FALSE(compareMemberNameBytes("a", NoData));
  EXPECT_FALSE(compareMemberNameBytes(NoData, NoData));
}

// Message is the bare fault text; the test passes it through bindingError to get the full text it
// compares with.
struct InvalidString {
  std::string Bytes;
  const char *Message;
};

// The message depends on which check fails first. 0xC0, 0xC1 and 0xF5 pass as lead bytes and fail
// only once decoded: C0 80 gives 0, too small for two bytes, ED A0 80 gives the surrogate 0xD800,
// and F4 90 80 80 gives 0x110000, one past the last code point. 0xF8 is already refused as a lead.
// The literal before "A" is split because the hex escape would otherwise take the A as another
// digit.
const InvalidString InvalidStrings[] = {
    {"\x80"s, "invalid UTF-8 lead byte"},
    {"ok\xBF"s, "invalid UTF-8 lead byte"},
    {"\xF8\x80\x80\x80\x80"s, "invalid UTF-8 lead byte"},
    {"\xFF"s, "invalid UTF-8 lead byte"},
    {"\xC3"s, "truncated UTF-8 sequence"},
    // The missing third byte is found before the bad second byte.
    {"\xE2"
     "A"s,
     "truncated UTF-8 sequence"},
    {"\xF0\x9F\x98"s, "truncated UTF-8 sequence"},
    {"\xE2\x28\xA1"s, "invalid UTF-8 continuation byte"},
    {"\xC3\xC3\xA9"s, "invalid UTF-8 continuation byte"},
    {"\xC0\x80"s, "invalid Unicode scalar value"},
    {"\xC1\xBF"s, "invalid Unicode scalar value"},
    {"\xE0\x80\xAF"s, "invalid Unicode scalar value"},
    {"\xF0\x8F\xBF\xBF"s, "invalid Unicode scalar value"},
    {"\xED\xA0\x80"s, "invalid Unicode scalar value"},
    {"\xED\xBF\xBF"s, "invalid Unicode scalar value"},
    {"\xF4\x90\x80\x80"s, "invalid Unicode scalar value"},
    {"\xF5\x80\x80\x80"s, "invalid Unicode scalar value"},
    // The first fault from the start decides.
    {"\xC0\x80\xFF"s, "invalid Unicode scalar value"},
    {"\xFF\xC0\x80"s, "invalid UTF-8 lead byte"},
};

TEST(CanonicalStringTest, RefusesMalformedUtf8WithTheFirstFault) {
  for (const InvalidString &Case : InvalidStrings) {
    SCOPED_TRACE(Case.Message);
    // This local hides llvm::Expected inside the loop, so the results are passed straight to
    // errorText instead of being kept in an Expected variable.
    std::string Expected = bindingError(Case.Message);
    EXPECT_EQ(errorText(decodeUtf8ToUtf16(Case.Bytes)), Expected);
    EXPECT_EQ(errorText(canonicalStringLength(Case.Bytes)), Expected);

    std::string Written;
    raw_string_ostream OS(Written);
    EXPECT_EQ(errorText(writeCanonicalString(Case.Bytes, OS)), Expected);
    // Nothing may reach the stream on failure, not even the opening quote. For "ok\xBF" the first
    // two bytes are good, so the whole text has to be checked before the first write.
    EXPECT_EQ(OS.str(), "");
  }
}

TEST(CanonicalStringTest, AcceptsExactlyWhatLlvmCallsUtf8) {
  // Every one- and two-byte string, and three-byte strings around the
  // surrogate and overlong boundaries.
  auto Check = [](const std::string &Bytes) {
    SCOPED_TRACE(::testing::PrintToString(Bytes));
    Expected<uint64_t> Length = canonicalStringLength(Bytes);
    bool Accepted = bool(Length);
    // LLVM aborts, in builds that check for it, when an Expected is destroyed with its error still
    // untaken, and refusals are ordinary results here.
    if (!Accepted)
      consumeError(Length.takeError());
    EXPECT_EQ(Accepted, json::isUTF8(Bytes));
  };
  for (unsigned First = 0; First < 256; ++First) {
    Check(std::string(1, char(First)));
    for (unsigned Second = 0; Second < 256; ++Second)
      Check(std::string{char(First), char(Second)});
  }
  // The second byte runs from 0x70 to 0xCF, past both ends of the continuation range 0x80 to 0xBF,
  // and crosses 0x9F/0xA0, where E0 stops being overlong and ED becomes a surrogate. F0 and F4
  // need four bytes, so with three they must be refused whatever the second is.
  for (unsigned Lead : {0xE0, 0xED, 0xEF, 0xF0, 0xF4})
    for (unsigned Second = 0x70; Second < 0xD0; ++Second)
      Check(std::string{char(Lead), char(Second), char(0x80)});
}

TEST(CanonicalStringTest, DecodesToUtf16CodeUnits) {
  // Above U+FFFF a character becomes two units. For U+1F600, subtracting 0x10000 leaves 0xF600;
  // its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
  struct {
    std::string Bytes;
    std::vector<uint16_t> Units;
  } Cases[] = {
      {""s, {}},
      {"\0A"s, {0x0000, 0x0041}},
      {"\xC3\xA9"s, {0x00E9}},
      {"\xEE\x80\x80"s, {0xE000}},
      {"\xEF\xBF\xBF"s, {0xFFFF}},
      {"\xF0\x9F\x98\x80"s, {0xD83D, 0xDE00}},
      {"\xF4\x8F\xBF\xBF"s, {0xDBFF, 0xDFFF}},
  };
  for (const auto &Case : Cases) {
    Expected<Utf16Units> Units = decodeUtf8ToUtf16(Case.Bytes);
    ASSERT_TRUE(bool(Units));
    EXPECT_EQ(std::vector<uint16_t>(Units->begin(), Units->end()), Case.Units);
  }
}

TEST(CanonicalStringTest, PlainTextTestFindsEveryEscapeAtEveryPlace) {
  // Each length up to past two words, with one byte at each place, and the
  // bytes at the edges of each class around a plain neighbourhood.
  const unsigned char Bytes[] = {0x00, 0x1F, 0x20, '!',  '"',  '#', '[',
                                 '\\', ']',  0x7F, 0x80, 0xC3, 0xFF};
  for (size_t Size = 1; Size <= 19; ++Size)
    for (size_t Place = 0; Place != Size; ++Place)
      for (unsigned char Byte : Bytes) {
        // The other bytes are all 'a', which needs no escape, so the answer hangs on the one byte
        // placed, wherever it falls.
        std::string Text(Size, 'a');
        Text[Place] = char(Byte);
        bool Escaped = Byte < 0x20 || Byte == '"' || Byte == '\\';
        SCOPED_TRACE(::testing::PrintToString(Text));
        EXPECT_EQ(qxlower::detail::needsNoEscape(Text), !Escaped);
        // The two predicates part only from 0x80 up: such a byte needs no escape but is not ASCII.
        // Neither judges UTF-8, so a lone 0xFF still counts as needing no escape.
        EXPECT_EQ(qxlower::detail::isPlainAscii(Text), !Escaped && Byte < 0x80);
      }
  EXPECT_TRUE(qxlower::detail::isPlainAscii(StringRef()));
}

TEST(CanonicalStringTest, OrdersNamesByUtf16CodeUnits) {
  // cantFail aborts on an error, so the names given here must be valid UTF-8.
  auto Before = [](const std::string &LHS, const std::string &RHS) {
    return compareMemberNames(cantFail(decodeUtf8ToUtf16(LHS)),
                              cantFail(decodeUtf8ToUtf16(RHS)));
  };
  EXPECT_TRUE(Before("", "a"));
  EXPECT_TRUE(Before("a", "aa"));
  EXPECT_TRUE(Before("aa", "b"));
  EXPECT_TRUE(Before("B", "a"));
  EXPECT_FALSE(Before("a", "a"));
  EXPECT_FALSE(Before("b", "aa"));
  // U+1F600 (0xD83D 0xDE00) sorts before U+E000, although its code point and
  // its UTF-8 bytes are greater.
  EXPECT_TRUE(Before("\xF0\x9F\x98\x80", "\xEE\x80\x80"));
  EXPECT_FALSE(Before("\xEE\x80\x80", "\xF0\x9F\x98\x80"));
}

TEST(CanonicalStringTest, ByteOrderOfNamesAgreesWithUtf16Order) {
  // Names of up to three characters drawn from every UTF-8 length class and
  // from both sides of the U+E000 and U+10000 boundaries, compared pairwise.
  const char *Characters[] = {"",
                              "a",
                              "\x7F",
                              "\xC2\x80",
                              "\xDF\xBF",
                              "\xE0\xA0\x80",
                              "\xED\x9F\xBF",
                              "\xEE\x80\x80",
                              "\xEF\xBF\xBF",
                              "\xF0\x90\x80\x80",
                              "\xF0\x9F\x98\x80",
                              "\xF4\x8F\xBF\xBF"};
  // Holds 12 * 12 * 4 = 576 names. As the empty string can stand in each position, some names
  // occur more than once ("" then "a" equals "a" then ""), so equal names at different places are
  // compared too.
  std::vector<std::string> Names;
  for (const char *First : Characters)
    for (const char *Second : Characters)
      for (const char *Third : {"", "a", "\xEF\xBF\xBF", "\xF0\x90\x80\x80"})
        Names.push_back(std::string(First) + Second + Third);
  for (const std::string &LHS : Names) {
    Utf16Units Left = cantFail(decodeUtf8ToUtf16(LHS));
    for (const std::string &RHS : Names) {
      Utf16Units Right = cantFail(decodeUtf8ToUtf16(RHS));
      // An ASSERT, so that a broken order stops at the first bad pair instead of reporting up to
      // 331,776 of them.
      ASSERT_EQ(compareMemberNameBytes(LHS, RHS),
                compareMemberNames(Left, Right))
          << ::testing::PrintToString(LHS) << " "
          << ::testing::PrintToString(RHS);
    }
  }
}

} // namespace
