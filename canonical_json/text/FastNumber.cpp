//===- canonical_json/text/FastNumber.cpp - Numbers read once -------------===//

#include "canonical_json/text/FastNumber.h"

#include "llvm/Support/Endian.h"

#include <fast_float/fast_float.h>

#include <cstddef>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::detail;

/// The value of the eight decimal digits at \p At, first digit highest.
static uint32_t eightDigits(const char *At) {
  uint64_t Word = support::endian::read64le(At);
  Word = (Word & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
  Word = (Word & 0x00FF00FF00FF00FF) * 6553601 >> 16;
  return uint32_t((Word & 0x0000FFFF0000FFFF) * 42949672960001 >> 32);
}

/// \p Value with the digits [\p Begin, \p End) written after its own.
static uint64_t appendDigits(uint64_t Value, const char *Begin,
                             const char *End) {
  for (; End - Begin >= 8; Begin += 8)
    Value = Value * 100000000 + eightDigits(Begin);
  for (; Begin != End; ++Begin)
    Value = Value * 10 + unsigned(*Begin - '0');
  return Value;
}

/// Removes the trailing zeros of \p Digits, each one a power of ten more in
/// \p Exponent.
static void stripZeros(uint64_t &Digits, int64_t &Exponent) {
  while (Digits % 10 == 0) {
    Digits /= 10;
    ++Exponent;
  }
}

FastNumber qxlower::detail::readFastNumber(const NumberText &Text) {
  constexpr FastNumber Undecided{FastNumber::Undecided, {0, 0, 1, false}, 0};
  // An integer part of "0" holds no significant digit, nor do the zeros
  // after the point that follow it.
  bool IntegerZero = *Text.digits == '0';
  const char *Significant = IntegerZero ? Text.fraction : Text.digits;
  if (IntegerZero)
    while (Significant != Text.fractionEnd && *Significant == '0')
      ++Significant;
  ptrdiff_t Count = IntegerZero ? Text.fractionEnd - Significant
                                : (Text.integerEnd - Text.digits) +
                                      (Text.fractionEnd - Text.fraction);
  // Zero, and more digits than 64 bits hold, go the plain way, as do
  // exponents that leave binary64 whatever the digits.
  constexpr int64_t FarExponent = 400;
  if (Count == 0 || Count > 19 || Text.exponent > FarExponent ||
      Text.exponent < -FarExponent)
    return Undecided;
  uint64_t Digits = 0;
  if (!IntegerZero)
    Digits = appendDigits(Digits, Text.digits, Text.integerEnd);
  Digits = appendDigits(Digits, IntegerZero ? Significant : Text.fraction,
                        Text.fractionEnd);
  int64_t Exponent = Text.exponent - (Text.fractionEnd - Text.fraction);

  // Digits × 10^Exponent to the nearest binary64, in integer arithmetic;
  // a value that rounds to zero or to infinity, or that needs more
  // precision than the product gives, goes the plain way.
  using Binary64 = fast_float::binary_format<double>;
  fast_float::adjusted_mantissa Rounded =
      fast_float::compute_float<Binary64>(Exponent, Digits);
  if (Rounded.power2 <= 0 || Rounded.power2 == Binary64::infinite_power())
    return Undecided;
  double Value;
  fast_float::to_float(Text.negative, Rounded, Value);

  NumberDecimal Shortest = toNumberDecimal(Value);
  FastNumber Result{FastNumber::Converted, Shortest,
                    numberDecimalLength(Shortest)};
  // The text is canonical when it is laid out as the canonical text is,
  // without exponent, in positional or "0.000…" form, without trailing
  // zeros after a point, and holds the shortest digits.
  if (Text.hasExponent)
    return Result;
  if (Text.fraction != Text.fractionEnd && Text.fractionEnd[-1] == '0')
    return Result;
  ptrdiff_t FirstPower = IntegerZero ? Text.fraction - Significant - 1
                                     : Text.integerEnd - Text.digits - 1;
  if (FirstPower < -6 || FirstPower > 20)
    return Result;
  int64_t ShortestExponent = Shortest.exponent;
  stripZeros(Digits, Exponent);
  stripZeros(Shortest.digits, ShortestExponent);
  if (Digits == Shortest.digits && Exponent == ShortestExponent)
    Result.outcome = FastNumber::Canonical;
  return Result;
}
