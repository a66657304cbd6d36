//===- tests/canonical_json/StrictJsonReaderTest.cpp ----------------------===//
//
// The strict reader: what it accepts and how it reads it, what it refuses
// and where, and the limits it holds while reading.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/StrictJsonReader.h"
#include "canonical_json/BindingError.h"
#include "canonical_json/text/ByteScan.h"

#include "support/CanonicalText.h"
#include "support/ErrorText.h"
#include "support/Limits.h"

#include "gtest/gtest.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;
using namespace std::string_literals;
using qxlower::detail::ReadPath;

namespace {

// A pair is joined as 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00), so D840 DC00 gives
// U+20000. 18446744073709551615 is nearest to 2^64, whose shortest digits are 18446744073709552000
// once padded with zeros.
TEST(StrictJsonReaderTest, ReadsWhatLlvmsParserMisreads) {
  struct {
    std::string Text;
    std::string Canonical;
  } Cases[] = {
      // A surrogate pair above U+1FFFF: U+20000 and U+10FFFF.
      {R"("\ud840\udc00")", "\"\xF0\xA0\x80\x80\""},
      {R"("\uDBFF\uDFFF")", "\"\xF4\x8F\xBF\xBF\""},
      {R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},
      // Integers beyond 64 bits, read as their nearest binary64 value.
      {"12345678901234567890123", "1.2345678901234568e+22"},
      {"18446744073709551615", "18446744073709552000"},
      {"-9223372036854775809", "-9223372036854776000"},
      {"9007199254740993", "9007199254740992"},
  };
  // canonicalFromText gives the canonical text or the error's text in one string, so a refusal
  // shows up here as a readable mismatch.
  for (const auto &Case : Cases)
    EXPECT_EQ(canonicalFromText(Case.Text), Case.Canonical) << Case.Text;
}

// The rounding rows sit on edges. 9007199254740993 lies halfway between two doubles and goes to
// the even one, 9007199254740992. 2.4703282292062328e-324 is just above half of the smallest
// subnormal and so rounds up to it, not to zero. A zero with a huge exponent is still zero, not
// out of range.
TEST(StrictJsonReaderTest, ReadsEveryFormOfJson) {
  struct {
    std::string Text;
    std::string Canonical;
  } Cases[] = {
      {" \t\r\n{ \"b\" : [ true , false , null ] , \"a\" : 1 } \n",
       R"({"a":1,"b":[true,false,null]})"},
      {"[]", "[]"},
      {"{}", "{}"},
      {"[[],{},[[]]]", "[[],{},[[]]]"},
      {"\"\"", "\"\""},
      {R"("\"\\\/\b\f\n\r\t\u0000\u001F\u007f\u00E9")",
       "\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0000\\u001f\x7F\xC3\xA9\""},
      // Raw bytes of every UTF-8 length, DEL and U+2028 raw.
      {"\"A\x7F\xC3\xA9\xE2\x80\xA8\xF0\x9F\x98\x80\"",
       "\"A\x7F\xC3\xA9\xE2\x80\xA8\xF0\x9F\x98\x80\""},
      {"[0,-1,1.5,-0.25,1E2,1e+2,1e-2,2.50e1,0.000001,1e-7,1e21,"
       "123456789012345678901]",
       "[0,-1,1.5,-0.25,100,100,0.01,25,0.000001,1e-7,1e+21,"
       "123456789012345680000]"},
      // Correct rounding: the halfway case goes to even, subnormals stay.
      {"[9007199254740993,4.9e-324,2.4703282292062328e-324,"
       "1.7976931348623157e308]",
       "[9007199254740992,5e-324,5e-324,1.7976931348623157e+308]"},
      // Below the smallest subnormal, the nearest value is zero.
      {"[1e-400,0e999999999999]", "[0,0]"},
      // Names are compared after unescaping, and distinct ones all kept.
      {R"({"a":1,"\u0062":2,"A":3})", R"({"A":3,"a":1,"b":2})"},
  };
  for (const auto &Case : Cases)
    EXPECT_EQ(canonicalFromText(Case.Text), Case.Canonical) << Case.Text;
}

// This looks at the tree itself, because canonical text cannot show how a number or a string was
// held before it was written.
TEST(StrictJsonReaderTest, HoldsNumbersAsBinary64AndStringsAsUtf8) {
  Expected<json::Value> Tree = parseStrictJson(
      R"({"n":[1,-2.5,12345678901234567890],"s":"\u00e9\ud840\udc00"})",
      unlimitedLimits());
  // The test must stop here on failure, since the lines below dereference the tree. The error is
  // taken only when the assertion fails.
  ASSERT_TRUE(bool(Tree)) << toString(Tree.takeError());
  // Root and Numbers refer into Tree and are valid only while it lives. The pointers are
  // dereferenced unchecked because the literal above fixes the shape.
  const json::Object &Root = *Tree->getAsObject();
  const json::Array &Numbers = *Root.getArray("n");
  EXPECT_EQ(Numbers[0].getAsNumber(), 1.0);
  EXPECT_EQ(Numbers[1].getAsNumber(), -2.5);
  // This integer is above the largest signed 64-bit value. The reader and the C++ literal must
  // both round it to the same nearest double.
  EXPECT_EQ(Numbers[2].getAsNumber(), 12345678901234567890.0);
  EXPECT_EQ(Root.getString("s"), StringRef("\xC3\xA9\xF0\xA0\x80\x80"));
}

// One refused text with the two parts of its message, which RefusesWithMessageAndPosition joins
// with " at byte ".
struct Refusal {
  // A std::string, not a C string, because one row holds a NUL byte that would otherwise end the
  // text early.
  std::string Text;
  const char *Message;
  const char *Position;
};

const Refusal Refusals[] = {
    // Truncated texts.
    {"", "unexpected end of text", "0 (line 1, column 1)"},
    {" \n ", "unexpected end of text", "3 (line 2, column 2)"},
    {"[", "unexpected end of text", "1 (line 1, column 2)"},
    {"[1", "unexpected end of text", "2 (line 1, column 3)"},
    {"{\"a\"", "unexpected end of text", "4 (line 1, column 5)"},
    {"{\"a\":", "unexpected end of text", "5 (line 1, column 6)"},
    {"\"abc", "unexpected end of text", "4 (line 1, column 5)"},
    {"\"\\u12", "unexpected end of text", "5 (line 1, column 6)"},
    {"tru", "invalid literal", "0 (line 1, column 1)"},
    {"[fals", "invalid literal", "1 (line 1, column 2)"},
    // Literals wrong in their last letter.
    {"[trux]", "invalid literal", "1 (line 1, column 2)"},
    {"nulL", "invalid literal", "0 (line 1, column 1)"},
    {"{\"a\":falsE}", "invalid literal", "5 (line 1, column 6)"},
    // Bad escapes.
    {R"("\x")", "invalid escape sequence", "1 (line 1, column 2)"},
    {R"("\U0041")", "invalid escape sequence", "1 (line 1, column 2)"},
    {R"("\u12G4")", "invalid unicode escape", "1 (line 1, column 2)"},
    {"\"\\\"", "unexpected end of text", "3 (line 1, column 4)"},
    // Lone surrogates: high alone, low alone, high before a non-low.
    {R"("\ud800")", "lone surrogate escape", "1 (line 1, column 2)"},
    {R"("a\udc00")", "lone surrogate escape", "2 (line 1, column 3)"},
    {R"("\ud800\u0041")", "lone surrogate escape", "1 (line 1, column 2)"},
    {R"("\ud800\ud800")", "lone surrogate escape", "1 (line 1, column 2)"},
    {R"("\ud800x")", "lone surrogate escape", "1 (line 1, column 2)"},
    // Raw control characters in strings.
    {"\"a\nb\"", "control character in string", "2 (line 1, column 3)"},
    {"\"\t\"", "control character in string", "1 (line 1, column 2)"},
    {"\"\0\""s, "control character in string", "1 (line 1, column 2)"},
    // Raw bytes that are not strict UTF-8, where the sequence starts.
    {"\"ab\xFF\"", "invalid UTF-8 lead byte", "3 (line 1, column 4)"},
    {"\"\xC3\"", "truncated UTF-8 sequence", "1 (line 1, column 2)"},
    {"\"\xE2\x28\xA1\"", "invalid UTF-8 continuation byte",
     "1 (line 1, column 2)"},
    {"\"\xED\xA0\x80\"", "invalid Unicode scalar value",
     "1 (line 1, column 2)"},
    {"\"\xC0\xAF\"", "invalid Unicode scalar value", "1 (line 1, column 2)"},
    // Numbers.
    {"01", "leading zero in number", "1 (line 1, column 2)"},
    {"-01", "leading zero in number", "2 (line 1, column 3)"},
    {"-", "missing digits in number", "1 (line 1, column 2)"},
    {"-a", "missing digits in number", "1 (line 1, column 2)"},
    {"[1.]", "missing digits in number", "3 (line 1, column 4)"},
    {"1.e5", "missing digits in number", "2 (line 1, column 3)"},
    {"1e", "missing digits in number", "2 (line 1, column 3)"},
    {"1e+", "missing digits in number", "3 (line 1, column 4)"},
    {".5", "unexpected character", "0 (line 1, column 1)"},
    {"+1", "unexpected character", "0 (line 1, column 1)"},
    {"0x10", "unexpected text after the value", "1 (line 1, column 2)"},
    {"1e309", "number out of range", "0 (line 1, column 1)"},
    {"[-1.8e308]", "number out of range", "1 (line 1, column 2)"},
    {"1e99999999999999999999", "number out of range", "0 (line 1, column 1)"},
    {"-0", "negative zero cannot be canonicalized", "0 (line 1, column 1)"},
    {"[-0.0e5]", "negative zero cannot be canonicalized",
     "1 (line 1, column 2)"},
    {"-1e-400", "negative zero cannot be canonicalized",
     "0 (line 1, column 1)"},
    // Words that are not JSON.
    {"NaN", "unexpected character", "0 (line 1, column 1)"},
    {"[Infinity]", "unexpected character", "1 (line 1, column 2)"},
    {"-Infinity", "missing digits in number", "1 (line 1, column 2)"},
    {"nulls", "unexpected text after the value", "4 (line 1, column 5)"},
    {"'a'", "unexpected character", "0 (line 1, column 1)"},
    // A byte order mark, comments, trailing commas, separators.
    {"\xEF\xBB\xBF{}", "byte order mark is not allowed",
     "0 (line 1, column 1)"},
    {"// c\n1", "unexpected character", "0 (line 1, column 1)"},
    {"[1 /* c */]", "expected ',' or ']'", "3 (line 1, column 4)"},
    {"[1,]", "trailing comma", "2 (line 1, column 3)"},
    {"[1 , \n ]", "trailing comma", "3 (line 1, column 4)"},
    {"{\"a\":1,}", "trailing comma", "6 (line 1, column 7)"},
    {"[,1]", "unexpected character", "1 (line 1, column 2)"},
    {"[1 2]", "expected ',' or ']'", "3 (line 1, column 4)"},
    {"{\"a\" 1}", "expected ':' after member name", "5 (line 1, column 6)"},
    {"{\"a\":1,\"b\"\n:2,\"c\"}", "expected ':' after member name",
     "17 (line 2, column 7)"},
    {"{\"a\":1 \"b\":2}", "expected ',' or '}'", "7 (line 1, column 8)"},
    {"{a:1}", "expected member name", "1 (line 1, column 2)"},
    {"{1:1}", "expected member name", "1 (line 1, column 2)"},
    {"[1]]", "unexpected text after the value", "3 (line 1, column 4)"},
    {"1 2", "unexpected text after the value", "2 (line 1, column 3)"},
    // Duplicate names, compared after unescaping.
    {"{\"a\":1,\"a\":2}", "duplicate member name", "7 (line 1, column 8)"},
    {"{\"a\":1,\n\"\\u0061\":2}", "duplicate member name",
     "8 (line 2, column 1)"},
    {"[{\"x\":{},\"y\":1,\"x\":[]}]", "duplicate member name",
     "15 (line 1, column 16)"},
};

// The whole string is compared, so a right message at a wrong offset, line or column fails too.
TEST(StrictJsonReaderTest, RefusesWithMessageAndPosition) {
  for (const Refusal &Case : Refusals)
    EXPECT_EQ(
        canonicalFromText(Case.Text),
        bindingError(std::string(Case.Message) + " at byte " + Case.Position))
        << Case.Text;
}

TEST(StrictJsonReaderTest, ErrorsCarryTheirPosition) {
  Expected<std::string> Result =
      canonicalizeJsonText("[1,\n 2,]", unlimitedLimits());
  ASSERT_FALSE(bool(Result));
  // The checks inside the handler count only if it runs, so this flag proves that it did.
  bool Seen = false;
  handleAllErrors(Result.takeError(), [&](const StrictJsonError &Err) {
    Seen = true;
    EXPECT_EQ(Err.fault(), "trailing comma");
    EXPECT_EQ(Err.offset(), 6u);
    EXPECT_EQ(Err.line(), 2u);
    EXPECT_EQ(Err.column(), 3u);
    EXPECT_EQ(Err.convertToErrorCode(),
              std::make_error_code(std::errc::invalid_argument));
  });
  EXPECT_TRUE(Seen);
}

TEST(StrictJsonReaderTest, ReportsARepeatedNameBeforeAnyLaterFault) {
  // A repeated name is the fault at the name, whatever comes after it in
  // the text: a later fault, the object's end, or the end of the text.
  CanonicalJsonLimits TwoMembers = unlimitedLimits();
  // The third text has three members, so this limit would be reached at "b". The repeated "a" at
  // byte 7 comes earlier and must be the fault reported.
  TwoMembers.maxObjectMembers = 2;
  // Where two names repeat, the earlier offset wins, not the name that sorts first. In
  // {"b":1,"a":2,"b":3,"a":4} the second b is at byte 13 and the second a at byte 19, so byte 13
  // is reported. An inner object's repeat wins in the same way when it comes before the outer
  // one's.
  struct {
    std::string Text;
    CanonicalJsonLimits Limits;
    const char *Position;
  } Cases[] = {
      {R"({"a":1,"a":1e999})", unlimitedLimits(), "7 (line 1, column 8)"},
      {R"({"a":1,"a")", unlimitedLimits(), "7 (line 1, column 8)"},
      {R"({"a":1,"a":2,"b":3})", TwoMembers, "7 (line 1, column 8)"},
      {R"({"a":1,"a":[{"x":[}]})", unlimitedLimits(), "7 (line 1, column 8)"},
      // The repeated name that comes first in the text, inner or outer.
      {R"({"a":{"b":1,"b":2},"a":1})", unlimitedLimits(),
       "12 (line 1, column 13)"},
      {R"({"a":1,"a":2,"b":{"c":1,"c":2}})", unlimitedLimits(),
       "7 (line 1, column 8)"},
      {R"({"b":1,"a":2,"b":3,"a":4})", unlimitedLimits(),
       "13 (line 1, column 14)"},
      {R"({"a":1,"b":2,"b":3,"a":4})", unlimitedLimits(),
       "13 (line 1, column 14)"},
      {R"([{"x":[{"y":1,"y":2}])", unlimitedLimits(), "14 (line 1, column 15)"},
      // Escaped names, first or second.
      {R"({"\u0061":1,"a":2})", unlimitedLimits(), "12 (line 1, column 13)"},
      {R"({"a":1,"b":{},"\u0061":2,"\u0062":3})", unlimitedLimits(),
       "14 (line 1, column 15)"},
      {"{\"b\":1,\n\"\\u0061\":2,\n\"\\u0061\":3,\"b\":4}", unlimitedLimits(),
       "20 (line 3, column 1)"},
  };
  for (const auto &Case : Cases)
    EXPECT_EQ(canonicalFromText(Case.Text, Case.Limits),
              bindingError("duplicate member name at byte " +
                           std::string(Case.Position)))
        << Case.Text;
}

TEST(StrictJsonReaderTest, RefusesDeepTextsAtTheDepthLimit) {
  // A million levels cost neither native stack nor a million containers.
  const std::string Deep =
      std::string(1000000, '[') + std::string(1000000, ']');
  // Bytes 0 to 63 open 64 levels, and the bracket at byte 64 would open the 65th, which is refused
  // before the rest is read.
  EXPECT_EQ(canonicalFromText(Deep, catalogSizedLimits()),
            bindingError("maximum depth exceeded at byte 64 (line 1, "
                         "column 65)"));
  // These objects are never closed. That does not matter, as the depth fault comes long before the
  // end of the text.
  const std::string DeepObjects = [] {
    std::string Text;
    for (int I = 0; I < 1000000; ++I)
      Text += "{\"a\":";
    return Text;
  }();
  // Each level takes the five bytes {"a": so the 65th opens at 64 * 5 = 320.
  EXPECT_EQ(canonicalFromText(DeepObjects, catalogSizedLimits()),
            bindingError("maximum depth exceeded at byte 320 (line 1, "
                         "column 321)"));
}

// Each row is read twice, with the limit at exactly what the text needs and then at one less, so
// an off-by-one in either direction fails.
TEST(StrictJsonReaderTest, HoldsEveryLimitWhileReading) {
  using L = CanonicalJsonLimits;
  struct {
    // A pointer to member lets one loop set a different limit for each row.
    uint64_t L::*Field;
    const char *Text;
    uint64_t Quantity;
    const char *Message;
    // The byte where the limit is passed: the value itself for depth and work, the opening quote
    // for strings. For elements and members it is the comma before the one too many, or the first
    // one itself when the limit is 0.
    const char *Position;
  } Cases[] = {
      {&L::maxDepth, "[[[]]]", 3, "maximum depth exceeded", "2"},
      {&L::maxDepth, "7", 1, "maximum depth exceeded", "0"},
      {&L::maxStructuralWork, "{\"a\":[1,2]}", 4,
       "structural work limit exceeded", "8"},
      // Member names count against both string limits.
      {&L::maxStringBytes, "{\"abc\":\"de\"}", 3, "string byte limit exceeded",
       "1"},
      {&L::maxStringBytes, "[\"\\u00e9\\u00e9\"]", 4,
       "string byte limit exceeded", "1"},
      {&L::maxTotalStringBytes, "{\"ab\":\"cd\"}", 4,
       "total string byte limit exceeded", "6"},
      {&L::maxArrayElements, "[1,2,3]", 3, "array element limit exceeded", "4"},
      {&L::maxArrayElements, "[[1]]", 1, "array element limit exceeded", "1"},
      {&L::maxObjectMembers, "{\"a\":1,\"b\":2}", 2,
       "object member limit exceeded", "6"},
      {&L::maxObjectMembers, "{\"a\":{}}", 1, "object member limit exceeded",
       "1"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    // A result counts as accepted when it does not start with the error prefix, which is 22
    // characters long with its trailing space.
    EXPECT_NE(
        canonicalFromText(Case.Text, limitsWith(Case.Field, Case.Quantity))
            .substr(0, 22),
        bindingErrorPrefix.str());
    std::string Refused =
        canonicalFromText(Case.Text, limitsWith(Case.Field, Case.Quantity - 1));
    // The table gives only byte offsets, so the line and column are cut off before comparing.
    EXPECT_EQ(
        Refused.substr(0, Refused.find(" (line")),
        bindingError(std::string(Case.Message) + " at byte " + Case.Position));
  }
}

TEST(StrictJsonReaderTest, HoldsTheLimitsATruncatedTextReachesAtItsEnd) {
  // A text cut short is counted one value deeper and one value more at its
  // end than it has bytes, and that limit is refused there, before the end
  // of the text is: a limit as large as the text is still held.
  using L = CanonicalJsonLimits;
  struct {
    uint64_t L::*Field;
    const char *Text;
    // The limit put in force, not the need of the text as in the test above. At the end of "[[" a
    // third level is counted, so a limit of 2 is refused there, while 3 lets the end of the text
    // be reported.
    uint64_t Limit;
    const char *Refusal;
  } Cases[] = {
      {&L::maxStructuralWork, "[", 1,
       "structural work limit exceeded at byte 1"},
      {&L::maxStructuralWork, "[[", 2,
       "structural work limit exceeded at byte 2"},
      {&L::maxDepth, "[", 1, "maximum depth exceeded at byte 1"},
      {&L::maxDepth, "[[", 2, "maximum depth exceeded at byte 2"},
      {&L::maxDepth, "[[", 3, "unexpected end of text at byte 2"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    std::string Refused =
        canonicalFromText(Case.Text, limitsWith(Case.Field, Case.Limit));
    EXPECT_EQ(Refused.substr(0, Refused.find(" (line")),
              bindingError(Case.Refusal));
  }
}

// The canonical form can be longer or shorter than the text, so the input's size cannot stand in
// for it: 1e20 grows from 4 bytes to 21 digits, and \/ shrinks to one byte.
TEST(StrictJsonReaderTest, MeasuresTheCanonicalLengthExactlyWhileReading) {
  // The reader refuses a text whose canonical form is one byte too long
  // itself, with its position, before canonicalizeJson sees the tree.
  const char *Texts[] = {
      "null",
      "[true,false]",
      "{\"b\":[1e20,0.5,-1],\"a\":{}}",
      "\"\\u0001\\n\\\"\\/\\u00e9\xF0\x9F\x98\x80\"",
      "{\"\\u0000\":\"\\t\",\"x\\\\\":[[],{}]}",
      "[1E21,1e-7,123.456e10,5e-324]",
  };
  for (const char *Text : Texts) {
    SCOPED_TRACE(Text);
    std::string Canonical = canonicalFromText(Text);
    // Without this check, an error text's own length would be taken as the output size below.
    ASSERT_NE(Canonical.substr(0, 22), bindingErrorPrefix.str());
    auto Limits =
        limitsWith(&CanonicalJsonLimits::maxOutputBytes, Canonical.size());
    // A limit equal to the length must pass. For [true,false] that is 12, and 11 is refused.
    EXPECT_EQ(canonicalFromText(Text, Limits), Canonical);
    Limits.maxOutputBytes -= 1;
    // Only the reader runs here, so the refusal cannot have come from the writer.
    Expected<json::Value> Tree = parseStrictJson(Text, Limits);
    ASSERT_FALSE(bool(Tree));
    EXPECT_NE(toString(Tree.takeError())
                  .find("canonical output byte limit exceeded at byte "),
              std::string::npos);
  }
}

// The expected text comes from another road over the same input, so no sorted list has to be
// written out by hand.
TEST(StrictJsonReaderTest, SortsLargeObjectsInEveryOrderTheirEncodersUse) {
  // Objects past the small ones' keyed sort, in the orders encoders write:
  // sorted by UTF-16 already, by bytes (which puts a name past U+FFFF
  // after U+FF61, where UTF-16 puts it before), reversed, a few names out
  // of place, one name moved to the end, and shuffled. The tree road's own
  // member sort, given the tree of the same text, is the oracle; a repeated
  // name is refused in every order.
  std::vector<std::string> Names;
  // 7919 shares no factor with 1000, so the 150 numbers are all different and out of order: n0,
  // n919, n838 and so on. A repeat here would make every text below a refused one.
  for (int I = 0; I < 150; ++I)
    Names.push_back("n" + std::to_string(I * 7919 % 1000));
  Names.push_back("\xEF\xBD\xA1");
  // With the name before it, this is the pair on which the two orders disagree: its first byte F0
  // is above EF, but its first UTF-16 unit D83D is below FF61.
  Names.push_back("\xF0\x9F\x98\x80");
  Names.push_back("z\xC3\xA9");
  std::vector<std::string> ByBytes = Names;
  // std::string compares chars as unsigned bytes, so this is UTF-8 byte order and not the order of
  // the canonical text.
  std::sort(ByBytes.begin(), ByBytes.end());
  std::vector<std::string> Reversed(ByBytes.rbegin(), ByBytes.rend());
  std::vector<std::string> FewOut = ByBytes;
  std::swap(FewOut[3], FewOut[90]);
  std::swap(FewOut[40], FewOut[41]);
  std::vector<std::string> LastMoved = ByBytes;
  // Rotating by one sends the first name, n0, to the end and moves the others up one place, so a
  // single name is out of order.
  std::rotate(LastMoved.begin(), LastMoved.begin() + 1, LastMoved.end());
  std::vector<std::string> Shuffled = Names;
  // The fixed seed keeps the generator's sequence the same from run to run, so a failure can be
  // repeated.
  std::mt19937 Random(8785);
  std::shuffle(Shuffled.begin(), Shuffled.end(), Random);
  // Each value is the name's place in the order, so a sort that parts a name from its value shows
  // in the output. Names are written raw and must hold no quote, backslash or control character.
  auto ObjectOf = [](const std::vector<std::string> &Order) {
    std::string Text = "{";
    for (size_t I = 0; I < Order.size(); ++I)
      Text += (I ? ",\"" : "\"") + Order[I] + "\":" + std::to_string(I);
    return Text + "}";
  };
  for (const auto *Order :
       {&Names, &ByBytes, &Reversed, &FewOut, &LastMoved, &Shuffled}) {
    std::string Text = ObjectOf(*Order);
    SCOPED_TRACE(Text.substr(0, 60));
    Expected<json::Value> Tree = parseStrictJson(Text, unlimitedLimits());
    ASSERT_TRUE(bool(Tree)) << toString(Tree.takeError());
    EXPECT_EQ(canonicalFromText(Text), canonicalFromTree(*Tree));
    // The first name comes back as the last member, as far from its first use as it can be, so
    // comparing neighbours in text order would not find it.
    std::vector<std::string> Repeated = *Order;
    Repeated.push_back(Order->front());
    EXPECT_NE(
        canonicalFromText(ObjectOf(Repeated)).find("duplicate member name"),
        std::string::npos);
  }
}

} // namespace

// The option judges how the token is written, not only its value. 9007199254740992 is refused
// although a double holds it exactly, because 9007199254740993 would read as the same double. With
// .0 or an exponent the token is no longer an integer token and is rounded as usual.
TEST(StrictJsonReaderTest, SafeIntegersRefusesIntegerTokensBeyondTwoToThe53) {
  StrictJsonOptions Safe;
  Safe.safeIntegers = true;
  const std::string Refused =
      "QXLOWER-BINDING-JSON: integer outside the exact binary64 range at byte ";
  struct {
    const char *Text;
    std::string Expected;
  } Cases[] = {
      {"9007199254740991", "9007199254740991"},
      {"-9007199254740991", "-9007199254740991"},
      {"9007199254740992", Refused + "0 (line 1, column 1)"},
      {"[1,-9007199254740992]", Refused + "3 (line 1, column 4)"},
      {"{\"a\":\n 12345678901234567890}", Refused + "7 (line 2, column 2)"},
      {"99999999999999999999999999", Refused + "0 (line 1, column 1)"},
      {"9007199254740999", Refused + "0 (line 1, column 1)"},
      // Not integer tokens: a fraction or an exponent.
      {"1e20", "100000000000000000000"},
      {"9007199254740993.0", "9007199254740992"},
      {"12345678901234567890e0", "12345678901234567000"},
      {"0", "0"},
  };
  // Both read paths must agree on every row, through all three ways of reading. Each row is also
  // read without the option, where cantFail demands that even the refused ones are accepted.
  for (const auto &Case : Cases)
    for (ReadPath Path : {ReadPath::Fast, ReadPath::Reference}) {
      SCOPED_TRACE(Case.Text);
      // Declared before the reads and alive until the end of the loop body, so its lifetime spans
      // all of them.
      qxlower::detail::ScopedReadPath Scope(Path);
      EXPECT_EQ(
          textOrError(canonicalizeJsonText(Case.Text, unlimitedLimits(), Safe)),
          Case.Expected);
      Expected<json::Value> Tree =
          parseStrictJson(Case.Text, unlimitedLimits(), Safe);
      // The error is taken only when there is no tree. A refusal must carry the same text and
      // position here as from the direct road above.
      EXPECT_EQ(Tree ? textOrError(canonicalizeJson(*Tree, unlimitedLimits()))
                     : toString(Tree.takeError()),
                Case.Expected);
      JsonTextCanonicalizer Texts(unlimitedLimits(), Safe);
      Expected<StringRef> Text = Texts.canonicalize(Case.Text);
      EXPECT_EQ(Text ? Text->str() : toString(Text.takeError()), Case.Expected);
      // Off by default: the nearest binary64 value.
      EXPECT_EQ(canonicalFromText(Case.Text),
                textOrError(canonicalizeJson(
                    cantFail(parseStrictJson(Case.Text, unlimitedLimits())),
                    unlimitedLimits())));
    }
}
