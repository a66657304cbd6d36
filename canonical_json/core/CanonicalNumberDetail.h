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

#include "llvm/Support/Endian.h"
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

/// The eight decimal digits of \p Value, below 10^8, with leading zeros,
/// as the bytes of a word, the first digit in the lowest byte: each half
/// of four digits, then each quarter of two, is split in its own lane of
/// the word, with multiplications by reciprocals instead of divisions.
inline uint64_t eightDigitText(uint32_t Value) {
  uint64_t Halves = Value / 10000 | uint64_t(Value % 10000) << 32;
  uint64_t Hundreds = (Halves * 10486 >> 20) & 0x0000007F0000007F;
  uint64_t Quarters = Hundreds | (Halves - Hundreds * 100) << 16;
  uint64_t Tens = (Quarters * 103 >> 10) & 0x000F000F000F000F;
  return (Tens | (Quarters - Tens * 10) << 8) + 0x3030303030303030;
}

/// Stores the eight bytes of \p Word at \p Out, the lowest first.
inline void storeWord(char *Out, uint64_t Word) {
  llvm::support::endian::write64le(Out, Word);
}

/// Writes the \p Count decimal digits of \p Value, 1 to 17 of them, to
/// \p Out, eight at a time, each group straight to its place. It writes
/// max(Count, 8) bytes: a shorter text needs the room of eight.
inline void writeDigits(uint64_t Value, int32_t Count, char *Out) {
  assert(Value < 100000000000000000 && "more than 17 digits");
  assert(Count >= 1 && Count <= 17 && "1 to 17 digits");
  // A group's leading zeros are shifted out of its word, which leaves
  // zero bytes after it: the next group, or room past the text.
  if (Count <= 8) {
    storeWord(Out, eightDigitText(uint32_t(Value)) >> (8 * (8 - Count)));
    return;
  }
  uint64_t High = Value / 100000000;
  uint32_t Low = uint32_t(Value - High * 100000000);
  if (Count <= 16) {
    storeWord(Out, eightDigitText(uint32_t(High)) >> (8 * (16 - Count)));
  } else {
    *Out = char('0' + High / 100000000);
    storeWord(Out + 1, eightDigitText(uint32_t(High % 100000000)));
  }
  storeWord(Out + Count - 8, eightDigitText(Low));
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
