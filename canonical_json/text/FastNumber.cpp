//===- canonical_json/text/FastNumber.cpp - Numbers read once -------------===//

#include "canonical_json/text/FastNumber.h"

#include "canonical_json/core/ShortestDecimal.h"

#include <fast_float/fast_float.h>

#include "llvm/ADT/bit.h"
#include "llvm/Support/Compiler.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstdint>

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

/// The binary64 bits of Digits / 10^\p Places, from \p Digits (below
/// 2^63) and Places (from 0 to 22), in one division of doubles: correctly
/// rounded (to nearest, then even) where Digits is up to 2^53, as both
/// operands are exact, and within an ulp or two of it otherwise. Zero where
/// out of those bounds or where double arithmetic may round twice.
static uint64_t quotientBits(uint64_t Digits, int32_t Places) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
  static constexpr double ExactPowersOfTen[] = {
      1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (Digits > uint64_t(INT64_MAX) || Places < 0 || Places > 22)
    return 0;
  return llvm::bit_cast<uint64_t>(double(int64_t(Digits)) /
                                  ExactPowersOfTen[Places]);
#else
  (void)Digits;
  (void)Places;
  return 0;
#endif
}

/// Whether \p Digits × 10^-\p Places rounds to the normal binary64 of bits
/// \p Bits, which is within a few ulps of it, and has that value's
/// shortest digits, nearest to it: no other decimal of as many digits is as
/// near to it, and none of fewer digits (a multiple of ten units of the
/// last digit) lies within half a gap between binary64 values of it. False
/// where a decimal falls on a bound, or where the units leave the range
/// told here; the caller then converts it in full and asks Dragonbox.
static bool areShortestDigits(uint64_t Digits, int32_t Places, uint64_t Bits) {
  constexpr uint64_t Hidden = uint64_t(1) << 52;
  uint64_t Biased = Bits >> 52;
  uint64_t Fraction = Bits & (Hidden - 1);
  // The first value of a binade has a gap below it half the one above.
  if (Places < 1 || Places > 19 || Biased == 0 || Fraction == 0)
    return false;
  // The value is Significand × 2^Power. Scaled by 10^Places × 2^(1 - Power
  // - Places), it is 2 × Significand × 5^Places, half its gap 5^Places, and
  // a unit of the last digit 2^Shift.
  uint64_t Significand = Fraction | Hidden;
  int32_t Power = int32_t(Biased) - 1075;
  int32_t Shift = 1 - Power - Places;
  if (Shift < 1 || Shift > 63)
    return false;
  uint64_t Five = PowersOfTen[Places] >> Places;
  // The value less the digits' value: within a few gaps, far inside 64
  // bits, so the low 64 bits of both products give it. The digits round to
  // the value where they lie within half a gap of it; else the guess is a
  // gap off, nearly always, and its neighbour toward them in the same
  // binade (not its first value) is tried: a gap, 2 × 5^Places, nearer.
  int64_t Off = int64_t(Significand * (Five * 2) - (Digits << Shift));
  uint64_t Distance = Off < 0 ? uint64_t(-Off) : uint64_t(Off);
  if (Distance >= Five) {
    if (Off > 0 ? Significand <= Hidden + 1 : Significand + 1 == 2 * Hidden)
      return false;
    Off += Off > 0 ? -int64_t(Five * 2) : int64_t(Five * 2);
    Distance = Off < 0 ? uint64_t(-Off) : uint64_t(Off);
    if (Distance >= Five)
      return false;
  }
  // From 2^47 units on, half a gap (below 2^45) is less than half a unit.
  constexpr int32_t WideUnit = 47;
  if (Shift < WideUnit && Distance >= uint64_t(1) << (Shift - 1))
    return false;
  // The multiples of ten units about the digits, Last units below them and
  // 10 - Last above, lie beyond the half gaps about the value.
  uint64_t Last = Digits % 10;
  if (Last == 0)
    return false;
  if (Shift >= WideUnit)
    return true;
  return (Last << Shift) > uint64_t(int64_t(Five) - Off) &&
         ((10 - Last) << Shift) > uint64_t(int64_t(Five) + Off);
}

/// convertFastNumber's end where the digits are not known to be the
/// shortest, apart from its common path, which then keeps few registers:
/// \p Digits × 10^\p Exponent to the nearest binary64, which is \p Guess
/// where that is exact, else found in integer arithmetic, and its shortest
/// digits. A value that rounds to zero, to a subnormal or to infinity, or
/// that needs more precision than the product gives, goes the plain way.
LLVM_ATTRIBUTE_NOINLINE static FastNumber
convertInFull(uint64_t Digits, int32_t Exponent, bool Negative, bool LaidOut,
              uint64_t Guess, NumberDecimal &Decimal) {
  constexpr uint64_t LargestExactInteger = uint64_t(1) << 53;
  uint64_t Bits = Guess;
  if (Bits == 0 || Digits > LargestExactInteger) {
    using Binary64 = fast_float::binary_format<double>;
    fast_float::adjusted_mantissa Rounded =
        fast_float::compute_float<Binary64>(Exponent, Digits);
    if (Rounded.power2 <= 0 || Rounded.power2 == Binary64::infinite_power())
      return FastNumber::Undecided;
    Bits = Rounded.mantissa | uint64_t(Rounded.power2)
                                  << Binary64::mantissa_explicit_bits();
  }
  ShortestDigits Shortest = shortestDigits(llvm::bit_cast<double>(Bits));
  if (LaidOut && sameValue(Digits, Exponent, Shortest))
    return FastNumber::Canonical;
  Decimal = toNumberDecimal(Shortest, Negative);
  return FastNumber::Converted;
}

FastNumber qxlower::detail::convertFastNumber(uint64_t Digits, int32_t Exponent,
                                              bool Negative, bool LaidOut,
                                              NumberDecimal &Decimal) {
  // Most texts hold the shortest digits of their value already, which is
  // told from a near guess at the value, without finding them: the text is
  // canonical when it is laid out as the canonical text is and holds the
  // same decimal, as a value has one such text.
  uint64_t Guess = quotientBits(Digits, -Exponent);
  if (LaidOut && Guess != 0 && areShortestDigits(Digits, -Exponent, Guess))
    return FastNumber::Canonical;
  return convertInFull(Digits, Exponent, Negative, LaidOut, Guess, Decimal);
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
