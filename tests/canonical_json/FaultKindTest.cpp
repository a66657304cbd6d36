//===- tests/canonical_json/FaultKindTest.cpp -----------------------------===//
//
// Every fault of the library has a kind, a unique snake-case name and a
// unique message, and the kind of a real error of each is told back.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/FaultKind.h"
#include "canonical_json/BindingError.h"
#include "canonical_json/CanonicalJsonEmitter.h"
#include "canonical_json/CanonicalNumber.h"
#include "canonical_json/CanonicalString.h"
#include "canonical_json/StrictJsonReader.h"
#include "support/Limits.h"

#include "llvm/ADT/StringSet.h"
#include "gtest/gtest.h"

#include <functional>
#include <limits>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

// Holds only while InvalidBuilderSequence is the last kind and the values run from 0 without gaps.
// A kind added after it would escape the loops below.
constexpr size_t KindCount = size_t(FaultKind::InvalidBuilderSequence) + 1;

/// A text read under \p Limits and \p Options.
std::function<Error()> text(std::string Text,
                            CanonicalJsonLimits Limits = unlimitedLimits(),
                            StrictJsonOptions Options = {}) {
  // Captures by value, so the closure owns its text and limits and can be called after the table
  // is built, making a fresh error at each call.
  return
      [=] { return canonicalizeJsonText(Text, Limits, Options).takeError(); };
}

/// A tree canonicalized under \p Limits.
std::function<Error()> tree(json::Value Tree,
                            CanonicalJsonLimits Limits = unlimitedLimits()) {
  // The closure keeps its own copy of the tree, so it can be canonicalized more than once.
  return [=] { return canonicalizeJson(Tree, Limits).takeError(); };
}

// Takes a pointer to member so that a table row can name the one limit it sets.
CanonicalJsonLimits with(uint64_t CanonicalJsonLimits::*Field, uint64_t Value) {
  return limitsWith(Field, Value);
}

} // namespace

TEST(FaultKindTest, EveryKindHasAUniqueNameAndMessage) {
  StringSet<> Names, Messages;
  for (size_t I = 0; I != KindCount; ++I) {
    FaultKind Kind = FaultKind(I);
    StringRef Name = faultName(Kind), Message = faultMessage(Kind);
    SCOPED_TRACE(Name.str());
    // insert reports false in second when the string is already in the set, which is how a name
    // shared by two kinds shows up.
    EXPECT_TRUE(Names.insert(Name).second);
    EXPECT_TRUE(Messages.insert(Message).second);
    EXPECT_FALSE(Name.empty());
    // An empty name would pass this search, so emptiness has its own check above.
    EXPECT_TRUE(
        Name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") ==
        StringRef::npos);
    // Message to kind must undo kind to message; this works only because no two messages are the
    // same.
    EXPECT_EQ(faultKindOfMessage(Message), Kind);
  }
  // Some pairs are spelled out because the loop would still pass if two kinds had swapped their
  // names or messages.
  EXPECT_EQ(faultName(FaultKind::DuplicateMemberName), "duplicate_member_name");
  EXPECT_EQ(faultMessage(FaultKind::DuplicateMemberName),
            "duplicate member name");
  EXPECT_EQ(faultName(FaultKind::MaximumDepthExceeded),
            "maximum_depth_exceeded");
  EXPECT_EQ(faultName(FaultKind::UnsafeInteger), "unsafe_integer");
  EXPECT_EQ(faultMessage(FaultKind::UnsafeInteger),
            "integer outside the exact binary64 range");
}

TEST(FaultKindTest, EachKindComesBackFromARealError) {
  using L = CanonicalJsonLimits;
  using K = FaultKind;
  // With this option 9007199254740992, which is 2^53, is refused: the largest integer allowed is
  // one less.
  StrictJsonOptions Safe;
  Safe.safeIntegers = true;
  // Each row holds a function, not an error, because an Error can be moved but not copied and the
  // loop needs it twice. The limits are set just below what the input needs: "[1]" is three bytes
  // of output against a limit of 2, and "a" and "b" total two string bytes against 1. A lead byte
  // right before the closing quote is truncated, while one before 0x41 has a bad continuation.
  const std::pair<FaultKind, std::function<Error()>> Cases[] = {
      {K::MaximumDepthExceeded, text("[1]", with(&L::maxDepth, 1))},
      {K::MaximumDepthExceeded, tree(json::Array{1}, with(&L::maxDepth, 1))},
      {K::StructuralWorkLimitExceeded,
       text("[1]", with(&L::maxStructuralWork, 1))},
      {K::StringByteLimitExceeded, text("\"ab\"", with(&L::maxStringBytes, 1))},
      {K::TotalStringByteLimitExceeded,
       tree(json::Array{"a", "b"}, with(&L::maxTotalStringBytes, 1))},
      {K::ArrayElementLimitExceeded,
       text("[1,2]", with(&L::maxArrayElements, 1))},
      {K::ObjectMemberLimitExceeded,
       text(R"({"a":1,"b":2})", with(&L::maxObjectMembers, 1))},
      {K::CanonicalOutputByteLimitExceeded,
       text("[1]", with(&L::maxOutputBytes, 2))},
      {K::NegativeZero, text("-0")},
      {K::NonFiniteNumber,
       [] {
         // Called directly, as JSON text has no way to write infinity.
         return canonicalizeNumber(std::numeric_limits<double>::infinity())
             .takeError();
       }},
      {K::NonCanonicalTreeNumber, tree(json::Array{-0.0})},
      {K::UnsafeInteger, text("9007199254740992", unlimitedLimits(), Safe)},
      {K::InvalidUtf8LeadByte, text("\"\x80\"")},
      {K::InvalidUtf8LeadByte,
       [] { return decodeUtf8ToUtf16("\x80").takeError(); }},
      {K::TruncatedUtf8Sequence, text("\"\xC3\"")},
      {K::InvalidUtf8ContinuationByte, text("\"\xC3\x41\"")},
      {K::InvalidUnicodeScalarValue, text("\"\xED\xA0\x80\"")},
      {K::EmissionFailureInjected,
       [] {
         setCanonicalEmissionFailureInjection(true);
         Error Err = canonicalizeJson(nullptr, unlimitedLimits()).takeError();
         // The switch stays set for the thread until it is cleared, so without this line later
         // canonicalizations would fail with the injected error instead of their own.
         setCanonicalEmissionFailureInjection(false);
         return Err;
       }},
      {K::ByteOrderMark, text("\xEF\xBB\xBF"
                              "1")},
      {K::UnexpectedTextAfterValue, text("1 2")},
      {K::UnexpectedEndOfText, text("[")},
      {K::TrailingComma, text("[1,]")},
      {K::ExpectedCommaOrBrace, text(R"({"a":1 2})")},
      {K::ExpectedCommaOrBracket, text("[1 2]")},
      {K::DuplicateMemberName, text(R"({"a":1,"a":2})")},
      {K::ExpectedMemberName, text("{1:2}")},
      {K::ExpectedColon, text(R"({"a" 1})")},
      {K::UnexpectedCharacter, text("x")},
      {K::InvalidLiteral, text("tru")},
      {K::MissingDigits, text("-")},
      {K::LeadingZero, text("01")},
      {K::NumberOutOfRange, text("1e400")},
      {K::ControlCharacter, text("\"\x01\"")},
      {K::LoneSurrogateEscape, text(R"("\ud800")")},
      {K::InvalidEscapeSequence, text(R"("\x")")},
      {K::InvalidUnicodeEscape, text(R"("\u12g4")")},
  };
  // Kinds no small input reaches: more than 2^32 values and names, and a
  // number the grammar accepts that the conversion does not. Their errors
  // are made as the library makes them.
  const FaultKind Unreached[] = {K::TooManyValues, K::InvalidNumber,
                                 K::InvalidBuilderSequence};
  // Marks the kinds that were tried, so that a kind added without a case here fails the last loop
  // by name.
  bool Seen[KindCount] = {};
  for (const auto &[Kind, Make] : Cases) {
    SCOPED_TRACE(faultName(Kind).str());
    Error Err = Make();
    ASSERT_TRUE(bool(Err));
    // toString consumes the error, which is why Make is called again below for the check on its
    // type and kind.
    std::string Message = toString(std::move(Err));
    // Kind is a structured binding, which a lambda cannot capture by reference before C++20, hence
    // the copy in the capture list.
    handleAllErrors(Make(), [&, Kind = Kind](const ErrorInfoBase &Info) {
      EXPECT_EQ(faultKind(Info), Kind) << Message;
      EXPECT_EQ(faultText(Info), faultMessage(Kind));
      // The cast below is valid only after this check. A strict error carries its kind and fault
      // text itself, so its own accessors are compared as well.
      if (Info.isA<StrictJsonError>()) {
        const auto &Strict = static_cast<const StrictJsonError &>(Info);
        EXPECT_EQ(Strict.kind(), Kind);
        EXPECT_EQ(Strict.fault(), faultMessage(Kind));
      } else {
        // The tree road's error keeps its whole text.
        EXPECT_EQ(Message, (bindingErrorPrefix + faultMessage(Kind)).str());
      }
    });
    Seen[size_t(Kind)] = true;
  }
  // Both error types are made by hand for these kinds, so that looking up the kind is tested on
  // each of them.
  for (FaultKind Kind : Unreached) {
    handleAllErrors(
        makeBindingError(faultMessage(Kind)),
        [&](const ErrorInfoBase &Info) { EXPECT_EQ(faultKind(Info), Kind); });
    handleAllErrors(
        make_error<StrictJsonError>(Kind, "[1]", 1),
        [&](const ErrorInfoBase &Info) { EXPECT_EQ(faultKind(Info), Kind); });
    Seen[size_t(Kind)] = true;
  }
  // EXPECT rather than ASSERT, so that one run names each kind left without a case.
  for (size_t I = 0; I != KindCount; ++I)
    EXPECT_TRUE(Seen[I]) << faultName(FaultKind(I)).str();
}

TEST(FaultKindTest, OtherErrorsHaveNoKind) {
  // An error from outside the library: it has no kind, and faultText must hand back its message
  // unchanged.
  Error Other = createStringError(std::errc::invalid_argument, "no such file");
  handleAllErrors(std::move(Other), [](const ErrorInfoBase &Info) {
    EXPECT_EQ(faultKind(Info), std::nullopt);
    EXPECT_EQ(faultText(Info), "no such file");
  });
  // The prefix alone, or a message the library does not have.
  handleAllErrors(makeBindingError("a message of no kind"),
                  [](const ErrorInfoBase &Info) {
                    // makeBindingError accepts a message the library does not know, so a binding
                    // error is no proof of a kind and callers must allow for nullopt.
                    EXPECT_EQ(faultKind(Info), std::nullopt);
                  });
}
