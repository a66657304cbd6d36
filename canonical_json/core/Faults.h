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
/// reader adds its position to it; makeBindingError adds the prefix.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CORE_FAULTS_H
#define QXLOWER_CANONICAL_JSON_CORE_FAULTS_H

#include "llvm/ADT/StringRef.h"

namespace qxlower {
namespace fault {

// The seven limits, held by LimitCounter.
inline constexpr llvm::StringLiteral MaxDepth = "maximum depth exceeded";
inline constexpr llvm::StringLiteral StructuralWork =
    "structural work limit exceeded";
inline constexpr llvm::StringLiteral StringBytes = "string byte limit exceeded";
inline constexpr llvm::StringLiteral TotalStringBytes =
    "total string byte limit exceeded";
inline constexpr llvm::StringLiteral ArrayElements =
    "array element limit exceeded";
inline constexpr llvm::StringLiteral ObjectMembers =
    "object member limit exceeded";
inline constexpr llvm::StringLiteral OutputBytes =
    "canonical output byte limit exceeded";

// Numbers without a canonical text.
inline constexpr llvm::StringLiteral NegativeZero =
    "negative zero cannot be canonicalized";
inline constexpr llvm::StringLiteral NonFiniteNumber =
    "non-finite number cannot be canonicalized";
/// A number of a tree that has no canonical text (NaN, an infinity or
/// negative zero).
inline constexpr llvm::StringLiteral TreeNumber =
    "constructed number is not canonical I-JSON";

// Strict UTF-8.
inline constexpr llvm::StringLiteral Utf8LeadByte = "invalid UTF-8 lead byte";
inline constexpr llvm::StringLiteral Utf8Truncated = "truncated UTF-8 sequence";
inline constexpr llvm::StringLiteral Utf8ContinuationByte =
    "invalid UTF-8 continuation byte";
inline constexpr llvm::StringLiteral Utf8ScalarValue =
    "invalid Unicode scalar value";

/// The tree's writing pass, when a test has asked for it.
inline constexpr llvm::StringLiteral InjectedFailure =
    "canonical emission failure injected";

// The strict reader's grammar.
inline constexpr llvm::StringLiteral ByteOrderMark =
    "byte order mark is not allowed";
inline constexpr llvm::StringLiteral TextAfterValue =
    "unexpected text after the value";
inline constexpr llvm::StringLiteral EndOfText = "unexpected end of text";
inline constexpr llvm::StringLiteral TrailingComma = "trailing comma";
inline constexpr llvm::StringLiteral ExpectedCommaOrBrace =
    "expected ',' or '}'";
inline constexpr llvm::StringLiteral ExpectedCommaOrBracket =
    "expected ',' or ']'";
inline constexpr llvm::StringLiteral TooManyNodes =
    "too many values and member names";
inline constexpr llvm::StringLiteral DuplicateName = "duplicate member name";
inline constexpr llvm::StringLiteral ExpectedName = "expected member name";
inline constexpr llvm::StringLiteral ExpectedColon =
    "expected ':' after member name";
inline constexpr llvm::StringLiteral UnexpectedCharacter =
    "unexpected character";
inline constexpr llvm::StringLiteral InvalidLiteral = "invalid literal";
inline constexpr llvm::StringLiteral MissingDigits = "missing digits in number";
inline constexpr llvm::StringLiteral LeadingZero = "leading zero in number";
inline constexpr llvm::StringLiteral InvalidNumber = "invalid number";
inline constexpr llvm::StringLiteral NumberOutOfRange = "number out of range";
inline constexpr llvm::StringLiteral ControlCharacter =
    "control character in string";
inline constexpr llvm::StringLiteral LoneSurrogate = "lone surrogate escape";
inline constexpr llvm::StringLiteral InvalidEscape = "invalid escape sequence";
inline constexpr llvm::StringLiteral InvalidUnicodeEscape =
    "invalid unicode escape";

/// Every message canonicalizeJson may fail with.
inline constexpr llvm::StringLiteral TreeFaults[] = {
    MaxDepth,       StructuralWork, TotalStringBytes,     StringBytes,
    ArrayElements,  ObjectMembers,  OutputBytes,          TreeNumber,
    Utf8LeadByte,   Utf8Truncated,  Utf8ContinuationByte, Utf8ScalarValue,
    InjectedFailure};

/// Every message the strict reader may fail with, before its position.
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
    InvalidEscape,    InvalidUnicodeEscape};

} // namespace fault
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_FAULTS_H
