//===- canonical_json/FaultKind.h - Faults by kind --------------*- C++ -*-===//
//
/// \file
/// FaultKind: every fault the library can report, as a value a caller can
/// switch on, with its name (for bindings and logs) and its message.
///
///   - faultKind: the kind of an error the library made;
///   - faultName: the kind's identifier in snake case
///   ("duplicate_member_name");
///   - faultMessage: the kind's message, as the error's text carries it after
///     its prefix ("duplicate member name");
///   - faultKindOfMessage: the kind of a message;
///   - faultText: an error's message without prefix and position.
///
/// A caller never needs to take an error's text apart:
/// \code
///   handleAllErrors(Text.takeError(), [](const llvm::ErrorInfoBase &E) {
///     if (faultKind(E) == FaultKind::DuplicateMemberName)
///       ...
///   });
/// \endcode
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_FAULTKIND_H
#define QXLOWER_CANONICAL_JSON_FAULTKIND_H

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qxlower {

/// One value for every message an error of the library can carry. Kinds
/// keep their names; new ones are added at the end of their group.
enum class FaultKind : uint8_t {
  // The seven limits.
  MaximumDepthExceeded,
  StructuralWorkLimitExceeded,
  StringByteLimitExceeded,
  TotalStringByteLimitExceeded,
  ArrayElementLimitExceeded,
  ObjectMemberLimitExceeded,
  CanonicalOutputByteLimitExceeded,
  // Numbers without a canonical text.
  NegativeZero,
  NonFiniteNumber,
  NonCanonicalTreeNumber,
  UnsafeInteger,
  // Strict UTF-8.
  InvalidUtf8LeadByte,
  TruncatedUtf8Sequence,
  InvalidUtf8ContinuationByte,
  InvalidUnicodeScalarValue,
  // The tree's writing pass, when a test asks for it.
  EmissionFailureInjected,
  // The strict reader's grammar.
  ByteOrderMark,
  UnexpectedTextAfterValue,
  UnexpectedEndOfText,
  TrailingComma,
  ExpectedCommaOrBrace,
  ExpectedCommaOrBracket,
  TooManyValues,
  DuplicateMemberName,
  ExpectedMemberName,
  ExpectedColon,
  UnexpectedCharacter,
  InvalidLiteral,
  MissingDigits,
  LeadingZero,
  InvalidNumber,
  NumberOutOfRange,
  ControlCharacter,
  LoneSurrogateEscape,
  InvalidEscapeSequence,
  InvalidUnicodeEscape,
  // The value road, fed calls that do not make one value.
  InvalidBuilderSequence,
};

/// The kind of \p Error when the library made it: a StrictJsonError, or a
/// StringError whose text is a message of the library after its prefix.
/// std::nullopt for any other error.
std::optional<FaultKind> faultKind(const llvm::ErrorInfoBase &Error);

/// The identifier of \p Kind in snake case: "duplicate_member_name",
/// "maximum_depth_exceeded", "negative_zero".
llvm::StringRef faultName(FaultKind Kind);

/// The message of \p Kind without prefix or position: "duplicate member
/// name".
llvm::StringRef faultMessage(FaultKind Kind);

/// The kind whose message is \p Message, exactly, without prefix or
/// position; std::nullopt if no kind has it.
std::optional<FaultKind> faultKindOfMessage(llvm::StringRef Message);

/// The message of an error the library made, without its prefix and, for a
/// StrictJsonError, without its position: what faultMessage gives for its
/// kind. Any other error's text, whole.
std::string faultText(const llvm::ErrorInfoBase &Error);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_FAULTKIND_H
