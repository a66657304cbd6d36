//===- canonical_json/CanonicalNumberDetail.h - Number writer ---*- C++ -*-===//
//
/// \file
/// The unchecked number writer and counter that the library's own passes
/// share, after they have refused negative zero and the non-finite values
/// themselves. Not installed: a user of the library writes numbers through
/// CanonicalNumber.h.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CANONICALNUMBERDETAIL_H
#define QXLOWER_CANONICAL_JSON_CANONICALNUMBERDETAIL_H

#include "canonical_json/CanonicalNumber.h"

#include <cstddef>
#include <cstdint>

namespace qxlower {

namespace detail {
/// The longest canonical number text: a sign, 17 digits, "0." and five
/// zeros, or "e-324" (25 bytes).
constexpr size_t MaxCanonicalNumberLength = 25;

/// The room writeCanonicalNumber needs: it may write past the text's end.
constexpr size_t NumberScratchSize = 48;

/// Writes the canonical text of \p Value, which must be finite and not
/// negative zero, to \p Out, which has room for NumberScratchSize bytes
/// (of which the text takes at most MaxCanonicalNumberLength), and returns
/// the end of the text.
char *writeCanonicalNumber(double Value, char *Out);

/// The length of what writeCanonicalNumber writes for \p Value, which must
/// be finite and not negative zero: canonicalNumberLength without its
/// checks, for callers that have made them.
uint64_t canonicalNumberLengthOf(double Value);

/// The shortest decimal of a finite binary64 value that is not negative
/// zero, in 16 bytes: what the canonical text is written from, so that a
/// caller measuring the text first converts the value once.
struct NumberDecimal {
  /// The digits, without trailing zeros except for an integer below 2^53;
  /// 0 for zero.
  uint64_t digits;
  /// digits × 10^exponent is the value.
  int16_t exponent;
  /// The number of decimal digits of digits, 1 to 17.
  uint8_t count;
  bool negative;
};

static_assert(sizeof(NumberDecimal) == 16, "16 bytes a number");

/// The decimal of \p Value, which must be finite and not negative zero.
NumberDecimal toNumberDecimal(double Value);

/// The length of the canonical text of \p Decimal.
uint64_t numberDecimalLength(const NumberDecimal &Decimal);

/// Writes the canonical text of \p Decimal to \p Out, which has room for
/// NumberScratchSize bytes, and returns the end of the text.
char *writeNumberDecimal(const NumberDecimal &Decimal, char *Out);
} // namespace detail

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CANONICALNUMBERDETAIL_H
