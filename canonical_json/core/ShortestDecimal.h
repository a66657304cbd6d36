//===- canonical_json/core/ShortestDecimal.h - Shortest digits --*- C++ -*-===//
//
/// \file
/// shortestDecimal: the shortest digits of a binary64 value, inline for
/// the two places that convert values: the number writer
/// (CanonicalNumber.cpp) and the fast number reader (FastNumber.cpp), which
/// has it next to fast_float's conversion. It includes Dragonbox, which the
/// library's own sources alone see.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CORE_SHORTESTDECIMAL_H
#define QXLOWER_CANONICAL_JSON_CORE_SHORTESTDECIMAL_H

#include "canonical_json/core/CanonicalNumberDetail.h"

#include "llvm/ADT/bit.h"

#include <dragonbox/dragonbox.h>

#include <cstdint>

namespace qxlower {
namespace detail {

/// The shortest digits of a finite non-zero binary64, without trailing zeros,
/// and their power of ten, without their count: what a caller that only
/// compares them with other digits needs.
struct ShortestDigits {
  uint64_t digits;
  int32_t exponent;
};

/// The shortest digits of the magnitude of the finite non-zero binary64
/// \p Value that read back to it, nearest to it and then even (Dragonbox).
inline ShortestDigits shortestDigits(double Value) {
  auto Decimal =
      jkj::dragonbox::to_decimal(Value, jkj::dragonbox::policy::sign::ignore);
  return {Decimal.significand, Decimal.exponent};
}

/// \p Digits with their count and \p Negative, as a NumberDecimal.
inline NumberDecimal toNumberDecimal(ShortestDigits Digits, bool Negative) {
  return {Digits.digits, int16_t(Digits.exponent),
          uint8_t(decimalDigits(Digits.digits)), Negative};
}

/// The shortest decimal that reads back to the finite non-zero binary64
/// \p Value, nearest to it and then even, its digits without trailing zeros
/// (but for an integer below 2^53).
inline NumberDecimal shortestDecimal(double Value) {
  // An integer below 2^53 in magnitude is exactly representable, and so
  // are its neighbours one apart: no shorter decimal reads back to it, and
  // its text is its integer digits (trailing zeros included, in positional
  // layout alike). A conversion is needed only for the others.
  // From the bits: Value is Significand × 2^Exponent, and an integer from
  // 1 to 2^53 - 1 when Exponent is from -52 to 0 and the bits below the
  // binary point are zero.
  uint64_t Bits = llvm::bit_cast<uint64_t>(Value);
  int32_t Exponent = int32_t((Bits >> 52) & 0x7FF) - 1075;
  if (Exponent >= -52 && Exponent <= 0) {
    uint64_t Significand =
        (Bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    if ((Significand & ((uint64_t(1) << -Exponent) - 1)) == 0) {
      uint64_t Integer = Significand >> -Exponent;
      return {Integer, 0, uint8_t(decimalDigits(Integer)), bool(Bits >> 63)};
    }
  }
  return toNumberDecimal(shortestDigits(Value), bool(Bits >> 63));
}

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_SHORTESTDECIMAL_H
