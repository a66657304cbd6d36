//===- canonical_json/core/CanonicalNumberDetail.h - Numbers ----*- C++ -*-===//
//
/// \file
/// The unchecked number writer and counter that the library's own passes
/// share: the rule of which values have a canonical text (hasCanonicalText),
/// the one decimal a text is measured and written from (NumberDecimal), and
/// the digit counter and writer under them. A user of the library writes
/// numbers through CanonicalNumber.h.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CORE_CANONICALNUMBERDETAIL_H
#define QXLOWER_CANONICAL_JSON_CORE_CANONICALNUMBERDETAIL_H

#include "canonical_json/CanonicalNumber.h"

#include "llvm/Support/MathExtras.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qxlower {

namespace detail {
/// 10^0 to 10^19.
inline constexpr uint64_t PowersOfTen[] = {
    1,
    10,
    100,
    1000,
    10000,
    100000,
    1000000,
    10000000,
    100000000,
    1000000000,
    10000000000,
    100000000000,
    1000000000000,
    10000000000000,
    100000000000000,
    1000000000000000,
    10000000000000000,
    100000000000000000,
    1000000000000000000,
    10000000000000000000u,
};

/// The number of decimal digits of \p Value, which is not zero.
inline int32_t decimalDigits(uint64_t Value) {
  // log10(2) is about 1233 / 4096: a first guess from the bit length, one
  // too small at most.
  int32_t Guess = ((int32_t(llvm::Log2_64(Value)) + 1) * 1233) >> 12;
  return Guess + (Value >= PowersOfTen[Guess]);
}

/// "00" to "99", for writing digits two at a time.
inline constexpr char DigitPairs[] = "00010203040506070809"
                                     "10111213141516171819"
                                     "20212223242526272829"
                                     "30313233343536373839"
                                     "40414243444546474849"
                                     "50515253545556575859"
                                     "60616263646566676869"
                                     "70717273747576777879"
                                     "80818283848586878889"
                                     "90919293949596979899";

/// Writes the last two digits of \p Value before \p Write; returns the rest.
template <typename UInt> UInt writeLastPair(UInt Value, char *&Write) {
  unsigned Pair = unsigned(Value % 100) * 2;
  *--Write = DigitPairs[Pair + 1];
  *--Write = DigitPairs[Pair];
  return Value / 100;
}

/// Writes the \p Count decimal digits of \p Value to \p Out. Up to 17
/// digits: the last eight in 32-bit arithmetic, then at most nine more.
inline void writeDigits(uint64_t Value, int32_t Count, char *Out) {
  assert(Value < 100000000000000000 && "more than 17 digits");
  char *Write = Out + Count;
  if (Value >= 100000000) {
    uint32_t Low = uint32_t(Value % 100000000);
    Value /= 100000000;
    for (int Pair = 0; Pair < 4; ++Pair)
      Low = writeLastPair(Low, Write);
  }
  uint32_t High = uint32_t(Value);
  while (High >= 100)
    High = writeLastPair(High, Write);
  if (High >= 10)
    writeLastPair(High, Write);
  else
    *--Write = char('0' + High);
}

/// The longest canonical number text: a sign, 17 digits, "0." and five
/// zeros, or "e-324" (25 bytes).
constexpr size_t MaxCanonicalNumberLength = 25;

/// The room writeCanonicalNumber needs: it may write past the text's end.
constexpr size_t NumberScratchSize = 48;

/// Whether \p Value has a canonical text: it is finite and not negative
/// zero. The one statement of the rule, which every road checks through.
inline bool hasCanonicalText(double Value) {
  constexpr uint64_t SignBit = uint64_t(1) << 63;
  constexpr uint64_t LargestFinite = 0x7FEFFFFFFFFFFFFF;
  uint64_t Bits;
  std::memcpy(&Bits, &Value, sizeof(Bits));
  return (Bits & ~SignBit) <= LargestFinite && Bits != SignBit;
}

/// Writes the canonical text of \p Value, which must have one
/// (hasCanonicalText), to \p Out, which has room for NumberScratchSize bytes
/// (of which the text takes at most MaxCanonicalNumberLength), and returns
/// the end of the text.
char *writeCanonicalNumber(double Value, char *Out);

/// The shortest decimal of a value that has a canonical text, in 16 bytes:
/// the one shape a number's text is measured and written from, so that a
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

  /// The power of ten of the first digit.
  int32_t firstPower() const { return int32_t(exponent) + count - 1; }
};

static_assert(sizeof(NumberDecimal) == 16, "16 bytes a number");

/// The decimal of \p Value, which must have a canonical text.
NumberDecimal toNumberDecimal(double Value);

/// The length of the canonical text of \p Decimal: the one measure of a
/// number's text.
uint64_t numberDecimalLength(const NumberDecimal &Decimal);

/// Writes the canonical text of \p Decimal to \p Out, which has room for
/// NumberScratchSize bytes, and returns the end of the text.
char *writeNumberDecimal(const NumberDecimal &Decimal, char *Out);
} // namespace detail

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_CANONICALNUMBERDETAIL_H
