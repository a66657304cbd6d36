//===- canonical_json/core/Faults.h - The library's messages ----*- C++ -*-===//
//
/// \file
/// The vocabulary of faults: every message that an error of the library
/// carries after its prefix, each written here once. The limit counter, the
/// number and string code, the tree's measuring pass and the strict reader
/// all take their messages from here, and the fuzzers take their lists of
/// expected messages from TreeFaults and ReaderFaults.
///
/// A message is a fixed English phrase without a final full stop. The
/// reader adds its position to it; makeBindingError adds the prefix. Each
/// message is one row of QXLOWER_FAULTS, with its FaultKind and name.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CORE_FAULTS_H
#define QXLOWER_CANONICAL_JSON_CORE_FAULTS_H

#include "llvm/ADT/StringRef.h"

/// The one table of faults: for each, its FaultKind (FaultKind.h, in the
/// same order), the name of its message's constant here, its name in snake
/// case and its message. FaultKind.cpp makes faultName and faultMessage from
/// it; the constants below are its messages.
#define QXLOWER_FAULTS(X)                                                      \
  /* The seven limits, held by LimitCounter. */                                \
  X(MaximumDepthExceeded, MaxDepth, "maximum_depth_exceeded",                  \
    "maximum depth exceeded")                                                  \
  X(StructuralWorkLimitExceeded, StructuralWork,                               \
    "structural_work_limit_exceeded", "structural work limit exceeded")        \
  X(StringByteLimitExceeded, StringBytes, "string_byte_limit_exceeded",        \
    "string byte limit exceeded")                                              \
  X(TotalStringByteLimitExceeded, TotalStringBytes,                            \
    "total_string_byte_limit_exceeded", "total string byte limit exceeded")    \
  X(ArrayElementLimitExceeded, ArrayElements, "array_element_limit_exceeded",  \
    "array element limit exceeded")                                            \
  X(ObjectMemberLimitExceeded, ObjectMembers, "object_member_limit_exceeded",  \
    "object member limit exceeded")                                            \
  X(CanonicalOutputByteLimitExceeded, OutputBytes,                             \
    "canonical_output_byte_limit_exceeded",                                    \
    "canonical output byte limit exceeded")                                    \
  /* Numbers without a canonical text. */                                      \
  X(NegativeZero, NegativeZero, "negative_zero",                               \
    "negative zero cannot be canonicalized")                                   \
  X(NonFiniteNumber, NonFiniteNumber, "non_finite_number",                     \
    "non-finite number cannot be canonicalized")                               \
  /* A number of a tree that has no canonical text (NaN, an infinity or */     \
  /* negative zero). */                                                        \
  X(NonCanonicalTreeNumber, TreeNumber, "non_canonical_tree_number",           \
    "constructed number is not canonical I-JSON")                              \
  X(UnsafeInteger, UnsafeInteger, "unsafe_integer",                            \
    "integer outside the exact binary64 range")                                \
  /* Strict UTF-8. */                                                          \
  X(InvalidUtf8LeadByte, Utf8LeadByte, "invalid_utf8_lead_byte",               \
    "invalid UTF-8 lead byte")                                                 \
  X(TruncatedUtf8Sequence, Utf8Truncated, "truncated_utf8_sequence",           \
    "truncated UTF-8 sequence")                                                \
  X(InvalidUtf8ContinuationByte, Utf8ContinuationByte,                         \
    "invalid_utf8_continuation_byte", "invalid UTF-8 continuation byte")       \
  X(InvalidUnicodeScalarValue, Utf8ScalarValue,                                \
    "invalid_unicode_scalar_value", "invalid Unicode scalar value")            \
  /* The tree's writing pass, when a test has asked for it. */                 \
  X(EmissionFailureInjected, InjectedFailure, "emission_failure_injected",     \
    "canonical emission failure injected")                                     \
  /* The strict reader's grammar. */                                           \
  X(ByteOrderMark, ByteOrderMark, "byte_order_mark",                           \
    "byte order mark is not allowed")                                          \
  X(UnexpectedTextAfterValue, TextAfterValue, "unexpected_text_after_value",   \
    "unexpected text after the value")                                         \
  X(UnexpectedEndOfText, EndOfText, "unexpected_end_of_text",                  \
    "unexpected end of text")                                                  \
  X(TrailingComma, TrailingComma, "trailing_comma", "trailing comma")          \
  X(ExpectedCommaOrBrace, ExpectedCommaOrBrace, "expected_comma_or_brace",     \
    "expected ',' or '}'")                                                     \
  X(ExpectedCommaOrBracket, ExpectedCommaOrBracket,                            \
    "expected_comma_or_bracket", "expected ',' or ']'")                        \
  X(TooManyValues, TooManyNodes, "too_many_values",                            \
    "too many values and member names")                                        \
  X(DuplicateMemberName, DuplicateName, "duplicate_member_name",               \
    "duplicate member name")                                                   \
  X(ExpectedMemberName, ExpectedName, "expected_member_name",                  \
    "expected member name")                                                    \
  X(ExpectedColon, ExpectedColon, "expected_colon",                            \
    "expected ':' after member name")                                          \
  X(UnexpectedCharacter, UnexpectedCharacter, "unexpected_character",          \
    "unexpected character")                                                    \
  X(InvalidLiteral, InvalidLiteral, "invalid_literal", "invalid literal")      \
  X(MissingDigits, MissingDigits, "missing_digits",                            \
    "missing digits in number")                                                \
  X(LeadingZero, LeadingZero, "leading_zero", "leading zero in number")        \
  X(InvalidNumber, InvalidNumber, "invalid_number", "invalid number")          \
  X(NumberOutOfRange, NumberOutOfRange, "number_out_of_range",                 \
    "number out of range")                                                     \
  X(ControlCharacter, ControlCharacter, "control_character",                   \
    "control character in string")                                             \
  X(LoneSurrogateEscape, LoneSurrogate, "lone_surrogate_escape",               \
    "lone surrogate escape")                                                   \
  X(InvalidEscapeSequence, InvalidEscape, "invalid_escape_sequence",           \
    "invalid escape sequence")                                                 \
  X(InvalidUnicodeEscape, InvalidUnicodeEscape, "invalid_unicode_escape",      \
    "invalid unicode escape")                                                  \
  /* The value road, fed calls that do not make one value. */                  \
  X(InvalidBuilderSequence, BuilderSequence, "invalid_builder_sequence",       \
    "builder calls do not form one JSON value")

namespace qxlower {
namespace fault {

#define QXLOWER_FAULT_MESSAGE(Kind, Constant, Name, Message)                   \
  inline constexpr llvm::StringLiteral Constant = Message;
QXLOWER_FAULTS(QXLOWER_FAULT_MESSAGE)
#undef QXLOWER_FAULT_MESSAGE

/// Every message canonicalizeJson may fail with.
inline constexpr llvm::StringLiteral TreeFaults[] = {
    MaxDepth,       StructuralWork, TotalStringBytes,     StringBytes,
    ArrayElements,  ObjectMembers,  OutputBytes,          TreeNumber,
    Utf8LeadByte,   Utf8Truncated,  Utf8ContinuationByte, Utf8ScalarValue,
    InjectedFailure};

/// Every message the strict reader may fail with, before its position
/// (UnsafeInteger under safeIntegers only).
inline constexpr llvm::StringLiteral ReaderFaults[] = {
    MaxDepth,         StructuralWork,       TotalStringBytes,
    StringBytes,      ArrayElements,        ObjectMembers,
    OutputBytes,      NegativeZero,         Utf8LeadByte,
    Utf8Truncated,    Utf8ContinuationByte, Utf8ScalarValue,
    ByteOrderMark,    TextAfterValue,       EndOfText,
    TrailingComma,    ExpectedCommaOrBrace, ExpectedCommaOrBracket,
    TooManyNodes,     DuplicateName,        ExpectedName,
    ExpectedColon,    UnexpectedCharacter,  InvalidLiteral,
    MissingDigits,    LeadingZero,          InvalidNumber,
    NumberOutOfRange, ControlCharacter,     LoneSurrogate,
    InvalidEscape,    InvalidUnicodeEscape, UnsafeInteger};

} // namespace fault
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_FAULTS_H
