//===- canonical_json/text/FastNumber.h - Numbers read once -----*- C++ -*-===//
//
/// \file
/// readFastNumber: the value of a number's text, and whether that text is
/// its canonical text, from the digits the reader has scanned, in tens of
/// instructions: the digits become one integer, fast_float's conversion
/// makes the binary64 value of it and its power of ten, and the shortest
/// digits of that value are compared with the text's own. A text the fast
/// conversion cannot decide (more than 19 significant digits, a value that
/// rounds to zero or beyond binary64) is left to the plain path, which
/// gives every error.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TEXT_FASTNUMBER_H
#define QXLOWER_CANONICAL_JSON_TEXT_FASTNUMBER_H

#include "canonical_json/core/CanonicalNumberDetail.h"

#include <cstdint>

namespace qxlower {
namespace detail {

/// A number's text, as the reader scanned it: valid JSON number syntax.
struct NumberText {
  /// The integer digits, [digits, integerEnd).
  const char *digits;
  const char *integerEnd;
  /// The fraction digits, [fraction, fractionEnd); empty without a point.
  const char *fraction;
  const char *fractionEnd;
  /// The exponent's value, saturated far beyond binary64's range; 0 when
  /// there is none.
  int64_t exponent;
  bool negative;
  bool hasExponent;
};

/// What readFastNumber makes of a number's text.
struct FastNumber {
  enum Outcome : uint8_t {
    /// Left to the plain path.
    Undecided,
    /// The text is its canonical text.
    Canonical,
    /// The value is known, and its canonical text differs from the text.
    Converted,
  };
  Outcome outcome;
  /// The shortest decimal of the value, finite and not zero, unless
  /// Undecided.
  NumberDecimal decimal;
  /// The length of the canonical text, unless Undecided.
  uint64_t canonicalLength;
};

/// The value of \p Text and how its canonical text relates to it.
FastNumber readFastNumber(const NumberText &Text);

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_FASTNUMBER_H
