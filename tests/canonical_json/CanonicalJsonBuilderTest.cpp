//===- tests/canonical_json/CanonicalJsonBuilderTest.cpp ------------------===//
//
// The value road gives the bytes and the faults of the text road: each text
// is replayed call by call, in its own order, through CanonicalJsonBuilder,
// and compared with canonicalizeJsonText of the same text.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJsonBuilder.h"
#include "canonical_json/JsonTextCanonicalizer.h"
#include "support/BuilderReplay.h"
#include "support/ErrorText.h"
#include "support/Limits.h"

#include "gtest/gtest.h"

#include <functional>
#include <limits>
#include <string>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

/// The text road's result for \p Text, its error without its position.
std::string fromText(StringRef Text, const CanonicalJsonLimits &Limits,
                     const StrictJsonOptions &Options = {}) {
  // The builder is fed calls and has no byte offsets to report, so only the fault itself can be
  // compared between the two roads.
  Expected<std::string> Result = canonicalizeJsonText(Text, Limits, Options);
  if (Result)
    return *Result;
  // rsplit cuts at the last separator and gives back the whole message if there is none. The final
  // str() copies the piece while the temporary string from toString still lives.
  return StringRef(toString(Result.takeError()))
      .rsplit(" at byte ")
      .first.str();
}

/// Texts of the text road's tests: every shape of value, names that sort
/// differently in UTF-16 than in bytes, escapes, every number shape.
const char *const Texts[] = {
    "null",
    "true",
    "false",
    "0",
    "\"\"",
    "{}",
    "[]",
    "[[],{}]",
    R"({"b":[true,false,null],"a":1})",
    R"({"\u20ac":"Euro Sign","\r":"Carriage Return","\ufb33":"Hebrew Letter Dalet With Dagesh","1":"One","\ud83d\ude00":"Emoji: Grinning Face","\u0080":"Control","\u00f6":"Latin Small Letter O With Diaeresis"})",
    R"({"numbers":[333333333.33333329,1E30,4.50,2e-3,0.000000000000000000000000001],"string":"\u20ac$\u000F\u000aA'\u0042\u0022\u005c\\\"\/","literals":[null,true,false]})",
    R"(["\u0000\u001f\u007f","\b\f\n\r\t","\"\\\/","\ud834\udd1e","é😀"])",
    R"([1,-1,0.5,-0.5,1e21,1e-7,123456789012345678,9007199254740993,1.7976931348623157e308,5e-324,0.0000001234,100,1.0,1E2,-1.5e-9,40908115016849695000])",
    R"({"z":{"y":{"x":[1,{"w":"v"}]}},"a":[{"c":3,"b":2,"a":1},{"b":2,"c":3,"a":1}]})",
    R"({"a\nb":1,"a":2,"ab":3,"a\u0000":4,"\u00e9":5,"e\u0301":6})",
    R"([{"id":1,"name":"x"},{"name":"y","id":2},{"id":3,"name":"z"}])",
    " { \"spaced\" : [ 1 , 2 ] , \"out\" : { } } ",
};

} // namespace

// One builder serves every text and both feeds, so state left over from one replay would show up
// in the next.
TEST(CanonicalJsonBuilderTest, GivesTheTextRoadsBytes) {
  CanonicalJsonBuilder Builder(CanonicalJsonLimits::unlimited());
  for (const char *Text : Texts)
    for (Feed How : {Feed::Utf8AndText, Feed::Utf16AndBinary64}) {
      SCOPED_TRACE(Text);
      EXPECT_EQ(replay(Builder, Text, How),
                fromText(Text, CanonicalJsonLimits::unlimited()));
    }
  // Many members, in every order: large objects are sorted as the reader
  // sorts them.
  std::string Wide = "{";
  // 7919 leaves 119 modulo 600, which shares no factor with 600, so the 600 names are distinct but
  // far from sorted: 0x, 119x, 238x and so on. A repeated name would turn this into a test of the
  // duplicate fault.
  for (int I = 0; I < 600; ++I)
    Wide += (I ? ",\"" : "\"") + std::to_string((I * 7919) % 600) +
            "x\":" + std::to_string(I);
  Wide += "}";
  EXPECT_EQ(replay(Builder, Wide, Feed::Utf8AndText),
            fromText(Wide, CanonicalJsonLimits::unlimited()));
}

TEST(CanonicalJsonBuilderTest, HoldsEachLimitAtAndOverItsBound) {
  using L = CanonicalJsonLimits;
  // Pointers to members let one loop drive each limit in turn, with limitsWith setting the chosen
  // field to the bound.
  uint64_t L::*const Fields[] = {&L::maxOutputBytes,      &L::maxDepth,
                                 &L::maxStructuralWork,   &L::maxStringBytes,
                                 &L::maxTotalStringBytes, &L::maxArrayElements,
                                 &L::maxObjectMembers};
  const char *const Limited[] = {
      R"({"ab":["cd","efg"],"h":{"i":[1,2,3]},"j":"\u00e9\n"})",
      R"([[1,[2,[3]]],{"a":{"b":{}}},"xyz",12.5])",
  };
  // The texts are short enough for small bounds to fall on both sides of what they use. The second
  // is 39 bytes long in canonical form, so output bounds from 0 to 59 include refusals and
  // successes.
  for (const char *Text : Limited)
    for (uint64_t L::*Field : Fields)
      for (uint64_t Bound = 0; Bound < 60; ++Bound) {
        SCOPED_TRACE(std::string(Text) + " bound " + std::to_string(Bound));
        // The limits are given at construction, so each bound needs a new builder.
        CanonicalJsonBuilder Builder(limitsWith(Field, Bound));
        // Comparing whole results also checks that both roads report the same fault when a text
        // breaks a limit, not merely that both refuse.
        EXPECT_EQ(replay(Builder, Text, Feed::Utf8AndText),
                  fromText(Text, limitsWith(Field, Bound)));
      }
}

TEST(CanonicalJsonBuilderTest, RefusesAsTheReaderDoes) {
  const std::string Duplicate = bindingError("duplicate member name");
  CanonicalJsonBuilder Builder(CanonicalJsonLimits::unlimited());
  for (const char *Text :
       {R"({"a":1,"a":2})", R"({"a":1,"\u0061":2})",
        R"({"b":{"c":1,"c":2},"a":1})", R"([{"x":1,"y":2,"x":3}])"}) {
    EXPECT_EQ(replay(Builder, Text, Feed::Utf8AndText), Duplicate) << Text;
    EXPECT_EQ(replay(Builder, Text, Feed::Utf16AndBinary64), Duplicate) << Text;
  }
  // Names and strings: strict UTF-8, and no lone surrogate in UTF-16.
  const uint16_t Lone[] = {'a', 0xD800, 'b'};
  // The three cases are a high surrogate followed by an ordinary unit, a low surrogate with
  // nothing before it, and a high surrogate at the very end, where no unit is left to look at.
  const uint16_t LoneLow[] = {0xDC00};
  const uint16_t HighAtEnd[] = {'a', 0xDBFF};
  for (ArrayRef<uint16_t> Units :
       {ArrayRef<uint16_t>(Lone), ArrayRef<uint16_t>(LoneLow),
        ArrayRef<uint16_t>(HighAtEnd)}) {
    EXPECT_EQ(errorText(Builder.string(Units)),
              bindingError("invalid Unicode scalar value"));
    // finish repeats the pending fault and clears it, which is why beginObject can succeed next
    // without a reset.
    EXPECT_EQ(errorText(Builder.finish()),
              bindingError("invalid Unicode scalar value"));
    cantFail(Builder.beginObject());
    EXPECT_EQ(errorText(Builder.memberName(Units)),
              bindingError("invalid Unicode scalar value"));
    // Here the fault is still pending and an object is open; reset drops both before the next
    // units.
    Builder.reset();
  }
  // 0xC3 opens a two-byte sequence whose second byte is absent.
  EXPECT_EQ(errorText(Builder.string(StringRef("\xC3"))),
            bindingError("truncated UTF-8 sequence"));
  Builder.reset();
  // These three bytes have the form of a UTF-8 sequence but would encode U+D800, so the fault is
  // the surrogate and not a truncated sequence.
  EXPECT_EQ(errorText(Builder.string(StringRef("\xED\xA0\x80"))),
            bindingError("invalid Unicode scalar value"));
  Builder.reset();

  // Numbers: negative zero, NaN and infinities, with the number messages.
  EXPECT_EQ(errorText(Builder.number(-0.0)),
            bindingError("negative zero cannot be canonicalized"));
  Builder.reset();
  for (double NonFinite : {std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(errorText(Builder.number(NonFinite)),
              bindingError("non-finite number cannot be canonicalized"));
    Builder.reset();
  }
  EXPECT_EQ(errorText(Builder.numberText("-0.0")),
            bindingError("negative zero cannot be canonicalized"));
  Builder.reset();
  // Written out, 1e400 is a finite number, but it exceeds the largest binary64 value, about
  // 1.8e308. It is therefore reported as out of range and not as non-finite.
  EXPECT_EQ(errorText(Builder.numberText("1e400")),
            bindingError("number out of range"));
  Builder.reset();
  // numberText takes exactly one JSON number and nothing around it. Spaces are refused, as are
  // other valid JSON values, a point without digits after it and a leading zero.
  for (const char *NotANumber : {"", " 1", "1 ", "true", "[1]", "1.", "01"}) {
    // Only the presence of a fault is checked here, since errorText gives "success" when there is
    // none.
    EXPECT_NE(errorText(Builder.numberText(NotANumber)), "success")
        << NotANumber;
    Builder.reset();
  }
  StrictJsonOptions Allow;
  Allow.allowNegativeZero = true;
  CanonicalJsonBuilder Allowing(CanonicalJsonLimits::unlimited(), Allow);
  cantFail(Allowing.beginArray());
  cantFail(Allowing.number(-0.0));
  cantFail(Allowing.numberText("-0e5"));
  cantFail(Allowing.endArray());
  EXPECT_EQ(errorText(Allowing.finish()), "success");
  // finish has left the builder ready, so a second value can start without a reset. With negative
  // zero allowed, its sign is dropped in the output.
  cantFail(Allowing.number(-0.0));
  EXPECT_EQ(cantFail(Allowing.finish()), "0");
}

TEST(CanonicalJsonBuilderTest, TakesStringsAsCodePointsOfEachWidth) {
  // As a name and as a value, escapes and all, the text road's bytes for
  // the same string: {"<s>":"<s>"}.
  const uint8_t Latin1[] = {'a', 0xE9, '"', '\n', 0x01, 0xFF, '\\'};
  // 0x7FF and 0x800 lie on either side of the step from two to three UTF-8 bytes, and 0x1F is the
  // last control character that JSON requires to be escaped.
  const uint16_t Bmp[] = {0x20AC, 'b', '\t', 0x7FF, 0x800, 0xFFFF, 0x1F};
  // 0xE000 is the first code point after the surrogates and 0x10FFFF the last of all. 0x80 fits in
  // a byte yet takes two in UTF-8.
  const uint32_t Astral[] = {0x1F600, 'c', '\r', 0xE000, 0x10FFFF, 0x80};
  CanonicalJsonBuilder Builder(CanonicalJsonLimits::unlimited());
  // The parameter is generic so that the element width picks the builder's overload. Json is the
  // same string as a quoted JSON literal, used as both name and value.
  auto Both = [&](auto Points, StringRef Json) {
    cantFail(Builder.beginObject());
    cantFail(Builder.memberNameOfCodePoints(Points));
    cantFail(Builder.stringOfCodePoints(Points));
    cantFail(Builder.endObject());
    EXPECT_EQ(cantFail(Builder.finish()),
              fromText(("{" + Json + ":" + Json + "}").str(),
                       CanonicalJsonLimits::unlimited()));
  };
  // The ArrayRef is spelled out because a bare array would decay to a pointer in the generic
  // parameter and lose its length.
  Both(ArrayRef<uint8_t>(Latin1), R"("a\u00e9\"\n\u0001\u00ff\\")");
  Both(ArrayRef<uint16_t>(Bmp), R"("\u20acb\t\u07ff\u0800\uffff\u001f")");
  // U+1F600 is written as a pair in JSON: less 0x10000 it is 0xF600, whose upper bits 0x3D give
  // D83D and lower ten bits 0x200 give DE00.
  Both(ArrayRef<uint32_t>(Astral),
       R"("\ud83d\ude00c\r\ue000\udbff\udfff\u0080")");

  // No surrogate, alone or where UTF-16 would pair two, nor a code point
  // beyond U+10FFFF.
  const uint16_t Lone[] = {'a', 0xD800};
  const uint16_t Pair[] = {0xD83D, 0xDE00};
  const uint32_t WideLone[] = {0x1F600, 0xDFFF};
  const uint32_t Beyond[] = {0x110000};
  // Wrapping the calls delays each one until the loop runs it, so that a reset can come between
  // them.
  std::function<Error()> Refused[] = {
      [&] { return Builder.stringOfCodePoints(ArrayRef<uint16_t>(Lone)); },
      [&] { return Builder.stringOfCodePoints(ArrayRef<uint16_t>(Pair)); },
      [&] { return Builder.stringOfCodePoints(ArrayRef<uint32_t>(WideLone)); },
      [&] { return Builder.stringOfCodePoints(ArrayRef<uint32_t>(Beyond)); },
      [&] {
        // A name is accepted only inside an object, so one is opened first; otherwise the misuse
        // fault would hide the one under test.
        cantFail(Builder.beginObject());
        return Builder.memberNameOfCodePoints(ArrayRef<uint16_t>(Pair));
      }};
  for (auto &Call : Refused) {
    EXPECT_EQ(errorText(Call()), bindingError("invalid Unicode scalar value"));
    Builder.reset();
  }
}

TEST(CanonicalJsonBuilderTest, SafeIntegers) {
  StrictJsonOptions Safe;
  Safe.safeIntegers = true;
  const std::string Unsafe =
      bindingError("integer outside the exact binary64 range");
  CanonicalJsonBuilder Builder(CanonicalJsonLimits::unlimited(), Safe);
  // 9007199254740991 is 2^53 - 1. From 2^53 on, neighbouring integers share a binary64 value: 2^53
  // + 1 rounds to 2^53. The bound itself is therefore already refused, with either sign.
  cantFail(Builder.integer(9007199254740991));
  EXPECT_EQ(cantFail(Builder.finish()), "9007199254740991");
  cantFail(Builder.integer(-9007199254740991));
  EXPECT_EQ(cantFail(Builder.finish()), "-9007199254740991");
  for (int64_t Value : {int64_t(9007199254740992), int64_t(-9007199254740992),
                        std::numeric_limits<int64_t>::min()}) {
    EXPECT_EQ(errorText(Builder.integer(Value)), Unsafe);
    // finish reports the same fault and clears it, so the next value needs no reset.
    EXPECT_EQ(errorText(Builder.finish()), Unsafe);
  }
  EXPECT_EQ(errorText(Builder.numberText("9007199254740992")), Unsafe);
  Builder.reset();
  // The fraction keeps this text out of the integer check, so it is rounded instead: it lies
  // halfway between ...992 and ...994 and goes to the even one.
  cantFail(Builder.numberText("9007199254740993.0"));
  EXPECT_EQ(cantFail(Builder.finish()), "9007199254740992");
  // Off: the nearest binary64 value, ties to even.
  CanonicalJsonBuilder Loose(CanonicalJsonLimits::unlimited());
  cantFail(Loose.integer(9007199254740993));
  EXPECT_EQ(cantFail(Loose.finish()), "9007199254740992");
  // The largest int64_t, 9223372036854775807, rounds to 2^63. The output has the shortest digits
  // that identify that value, 9223372036854776, padded with zeros to its magnitude.
  cantFail(Loose.integer(std::numeric_limits<int64_t>::max()));
  EXPECT_EQ(cantFail(Loose.finish()), "9223372036854776000");
}

TEST(CanonicalJsonBuilderTest, CallsOutOfPlaceAreRefusedAndRepeated) {
  const std::string Misuse =
      bindingError("builder calls do not form one JSON value");
  CanonicalJsonBuilder Builder(CanonicalJsonLimits::unlimited());
  // Runs the calls in order and gives the first fault, or what finish returns if no call failed.
  // Calls after a fault still run, to check that they repeat it.
  auto Steps = [&](std::initializer_list<std::function<Error()>> Calls) {
    std::string First = "success";
    for (const auto &Call : Calls) {
      std::string Step = errorText(Call());
      if (First == "success")
        First = Step;
      else
        EXPECT_EQ(Step, First) << "a later call repeats the first fault";
    }
    // finish runs even after a fault, because it clears the builder for the next sequence.
    Expected<StringRef> Result = Builder.finish();
    std::string Finished =
        Result ? Result->str() : toString(Result.takeError());
    // Some misuse shows only at finish, such as no value at all or an array left open; then no
    // call has failed and finish supplies the message.
    return First == "success" ? Finished : First;
  };
  auto Name = [&] { return Builder.memberName(StringRef("a")); };
  auto One = [&] { return Builder.number(1); };
  auto BeginObject = [&] { return Builder.beginObject(); };
  auto EndObject = [&] { return Builder.endObject(); };
  auto BeginArray = [&] { return Builder.beginArray(); };
  auto EndArray = [&] { return Builder.endArray(); };
  EXPECT_EQ(Steps({}), Misuse);
  EXPECT_EQ(Steps({One, One}), Misuse);
  EXPECT_EQ(Steps({Name}), Misuse);
  EXPECT_EQ(Steps({BeginArray, Name}), Misuse);
  EXPECT_EQ(Steps({BeginObject, One}), Misuse);
  // After a name the builder expects a value, so neither a second name nor the end of the object
  // may follow.
  EXPECT_EQ(Steps({BeginObject, Name, Name}), Misuse);
  EXPECT_EQ(Steps({BeginObject, Name, EndObject}), Misuse);
  EXPECT_EQ(Steps({BeginObject, EndArray}), Misuse);
  EXPECT_EQ(Steps({BeginArray, EndObject}), Misuse);
  EXPECT_EQ(Steps({EndArray}), Misuse);
  EXPECT_EQ(Steps({BeginArray}), Misuse);
  // The first array completes the value, so nothing more may begin before finish.
  EXPECT_EQ(Steps({BeginArray, EndArray, BeginArray}), Misuse);
  // The fault stays until finish, which leaves the builder ready.
  EXPECT_EQ(Steps({BeginArray, One, EndArray}), "[1]");
  EXPECT_EQ(Steps({BeginObject, Name, One, EndObject}), R"({"a":1})");
  // A reset forgets the value begun.
  cantFail(Builder.beginArray());
  // Without the reset the number would become an element of the open array, and finish would
  // refuse the unclosed value.
  Builder.reset();
  EXPECT_EQ(Steps({One}), "1");
}

TEST(CanonicalJsonBuilderTest, AMillionDeepArrayNeedsNoStack) {
  // At this depth, one stack frame per open array would exhaust an ordinary thread stack, so
  // nesting must be tracked without recursion, in finish as well as in the calls.
  constexpr size_t Depth = 1000000;
  CanonicalJsonBuilder Builder(CanonicalJsonLimits::unlimited());
  for (size_t I = 0; I < Depth; ++I)
    cantFail(Builder.beginArray());
  for (size_t I = 0; I < Depth; ++I)
    cantFail(Builder.endArray());
  Expected<StringRef> Text = Builder.finish();
  ASSERT_TRUE(bool(Text));
  EXPECT_EQ(*Text, std::string(Depth, '[') + std::string(Depth, ']'));
}
