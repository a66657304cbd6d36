//===- canonical_json/text/FastNumber.cpp - Numbers read once -------------===//

#include "canonical_json/text/FastNumber.h"

#include "canonical_json/core/ShortestDecimal.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cstddef>

using namespace qxlower;
using namespace qxlower::detail;

/// Whether \p Digits × 10^\p Exponent, below 10^19 × 10^Exponent, is
/// \p Shortest's value, where both read as the same binary64. Shortest's
/// digits end in no zero, so they are the shorter, and being within one
/// part in 2^52 of Digits, Shortest's digits × 10^Shift stay below 10^19:
/// the product does not leave 64 bits.
static bool sameValue(uint64_t Digits, int32_t Exponent,
                      ShortestDigits Shortest) {
  int32_t Shift = Shortest.exponent - Exponent;
  return Shift >= 0 && Shift <= 19 &&
         Digits == Shortest.digits * PowersOfTen[Shift];
}

FastNumber qxlower::detail::convertFastNumber(uint64_t Digits, int32_t Exponent,
                                              bool Negative, bool LaidOut,
                                              NumberDecimal &Decimal) {
  // Digits × 10^Exponent to the nearest binary64, in integer arithmetic;
  // a value that rounds to zero, to a subnormal or to infinity, or that
  // needs more precision than the product gives, goes the plain way.
  using Binary64 = fast_float::binary_format<double>;
  fast_float::adjusted_mantissa Rounded =
      fast_float::compute_float<Binary64>(Exponent, Digits);
  if (Rounded.power2 <= 0 || Rounded.power2 == Binary64::infinite_power())
    return FastNumber::Undecided;
  double Value;
  fast_float::to_float(false, Rounded, Value);
  ShortestDigits Shortest = shortestDigits(Value);
  // The text is canonical when it is laid out as the canonical text is and
  // holds the same decimal: a value has one such text.
  if (LaidOut && sameValue(Digits, Exponent, Shortest))
    return FastNumber::Canonical;
  Decimal = toNumberDecimal(Shortest, Negative);
  return FastNumber::Converted;
}

FastNumber qxlower::detail::readFastNumber(const NumberText &Text,
                                           NumberDecimal &Decimal) {
  // An integer part of "0" holds no significant digit, nor do the zeros
  // after the point that follow it.
  bool IntegerZero = *Text.digits == '0';
  const char *Significant =
      IntegerZero ? skipZeroDigits(Text.fraction, Text.end) : Text.digits;
  ptrdiff_t Count = IntegerZero ? Text.fractionEnd - Significant
                                : (Text.integerEnd - Text.digits) +
                                      (Text.fractionEnd - Text.fraction);
  // Zero, and more digits than 64 bits hold, go the plain way, as do
  // exponents that leave binary64 whatever the digits.
  constexpr int64_t FarExponent = 400;
  if (Count == 0 || Count > 19 || Text.exponent > FarExponent ||
      Text.exponent < -FarExponent)
    return FastNumber::Undecided;
  uint64_t Digits = 0;
  if (!IntegerZero)
    Digits = appendDigits(Digits, Text.digits, Text.integerEnd, Text.end);
  Digits = appendDigits(Digits, IntegerZero ? Significant : Text.fraction,
                        Text.fractionEnd, Text.end);
  bool Integer = Text.fraction == Text.fractionEnd && !Text.hasExponent;
  // An integer below 2^53 is its own shortest decimal: its neighbours one
  // apart are binary64 values too.
  constexpr uint64_t LargestSafeInteger = (uint64_t(1) << 53) - 1;
  if (Integer && Digits <= LargestSafeInteger)
    return FastNumber::Canonical;
  // Far below binary64's range already, however many zeros follow.
  int32_t Exponent =
      int32_t(Text.exponent -
              std::min(Text.fractionEnd - Text.fraction, ptrdiff_t(100000)));

  // The layout of the canonical text: without exponent, in positional or
  // "0.000…" form, without trailing zeros after a point.
  ptrdiff_t FirstPower = IntegerZero ? Text.fraction - Significant - 1
                                     : Text.integerEnd - Text.digits - 1;
  bool LaidOut =
      !Text.hasExponent &&
      !(Text.fraction != Text.fractionEnd && Text.fractionEnd[-1] == '0') &&
      FirstPower >= -6 && FirstPower <= 20;
  return convertFastNumber(Digits, Exponent, Text.negative, LaidOut, Decimal);
}
