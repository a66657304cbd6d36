//===- canonical_json/text/FastNumber.h - Numbers read once -----*- C++ -*-===//
//
/// \file
/// The fast path's reading of numbers, in tens of instructions a number:
///
///   - readNumberToken: one pass over a number token, eight bytes a step,
///     that finds where its digits end (the first byte that is not a digit,
///     from a mask of the word). A token of at most 15 significant digits
///     laid out as canonical text is known to be its own canonical text
///     there and then, without its value. One without exponent, of at most
///     19 digits after a leading "0", has its integer made from the digits
///     the scan found and goes to convertFastNumber with the layout the
///     scan's counts tell; any other goes to readFastNumber.
///   - convertFastNumber: whether the binary64 value of an integer and its
///     power of ten has the text's digits as its shortest: for most texts
///     told from one division's guess at the value, checked and bounded in
///     64-bit integer arithmetic; else the value comes from fast_float's
///     conversion (or the division, where exact) and its shortest digits
///     from Dragonbox, and where they are not the text's, they are what the
///     value is written from.
///   - readFastNumber: the same for a number's text of any shape: its
///     significant digits become one integer, eight at a time, and go to
///     convertFastNumber.
///
/// A token the fast path cannot decide (a fault, a zero, more than 19
/// significant digits, an exponent of more than four digits, a value that
/// rounds to zero, to a subnormal or beyond binary64) is left to the plain
/// path, which gives every error.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TEXT_FASTNUMBER_H
#define QXLOWER_CANONICAL_JSON_TEXT_FASTNUMBER_H

#include "canonical_json/core/CanonicalNumberDetail.h"

#include "llvm/Support/Compiler.h"
#include "llvm/Support/Endian.h"

#include <cstddef>
#include <cstdint>

namespace qxlower {
namespace detail {

/// How the fast path reads a number's text.
enum class FastNumber : uint8_t {
  /// Left to the plain path.
  Undecided,
  /// The text is its canonical text.
  Canonical,
  /// The value is known, and its canonical text differs from the text: it
  /// is written from the value's shortest decimal.
  Converted,
};

/// A number's text, as the reader's plain scan found it: valid JSON number
/// syntax.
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
  /// The end of the text, which holds eight bytes at least.
  const char *end;
  bool negative;
  bool hasExponent;
};

/// How \p Text relates to its canonical text; where Converted, \p Decimal
/// gets the shortest decimal of its value, which is finite and not zero.
FastNumber readFastNumber(const NumberText &Text, NumberDecimal &Decimal);

/// How the number \p Digits × 10^\p Exponent (\p Digits is not zero, and
/// below 10^19) relates to its canonical text, where \p LaidOut tells
/// whether its text is laid out as the canonical text of its digits would
/// be (no exponent, no trailing zero after a point, a first digit's power
/// of ten from -6 to 20). Where Converted, \p Decimal gets the shortest
/// decimal of its value; a value that rounds to zero, to a subnormal or
/// beyond binary64 is Undecided.
FastNumber convertFastNumber(uint64_t Digits, int32_t Exponent, bool Negative,
                             bool LaidOut, NumberDecimal &Decimal);

/// A number token as readNumberToken reads it.
struct FastNumberToken {
  FastNumber outcome;
  /// Whether the token is an integer (without fraction and exponent) of 16
  /// digits or more, which may be beyond 2^53 - 1.
  bool longInteger;
  /// The end of the token, unless Undecided.
  const char *end;
};

/// The eight bytes at \p At as one word, the first the lowest. Where fewer
/// than eight are left before \p End, the last eight bytes of the text
/// (which has eight at least) are shifted down instead, with zero bytes
/// after \p End: never a byte outside the text.
inline uint64_t loadNumberWord(const char *At, const char *End) {
  ptrdiff_t Left = End - At;
  if (LLVM_LIKELY(Left >= 8))
    return llvm::support::endian::read64le(At);
  // Two shifts, so that none is of 64 bits when nothing is left.
  return llvm::support::endian::read64le(End - 8) >> (8 * (7 - Left)) >> 8;
}

/// The value of the eight decimal digits of \p Word, the first digit in
/// the lowest byte and the highest place (Lemire's three multiplications).
inline uint32_t eightDigits(uint64_t Word) {
  Word = (Word & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
  Word = (Word & 0x00FF00FF00FF00FF) * 6553601 >> 16;
  return uint32_t((Word & 0x0000FFFF0000FFFF) * 42949672960001 >> 32);
}

/// The value of the first \p Count digits of \p Word, from 0 to 8 of them:
/// they are moved to the top bytes, with zeros (leading zero digits) below
/// them. Two shifts again, for a Count of 0.
inline uint32_t leadingDigits(uint64_t Word, unsigned Count) {
  return eightDigits(Word << (56 - 8 * Count) << 8);
}

/// 0x80 in the first byte of \p Word that is not an ASCII digit, and in no
/// byte before it; bytes after it may have it or not. Zero when all eight
/// are digits.
inline uint64_t firstNonDigit(uint64_t Word) {
  // A digit becomes 0 to 9, to which adding 0x76 leaves the top bit clear;
  // every other byte has its top bit set, or gets it from the addition.
  // Only a byte that has it already carries into the next one.
  uint64_t Offset = Word ^ 0x3030303030303030;
  return ((Offset + 0x7676767676767676) | Offset) & 0x8080808080808080;
}

/// 0x80 in each byte of \p Word that is not '0'.
inline uint64_t nonZeroDigits(uint64_t Word) {
  uint64_t Offset = Word ^ 0x3030303030303030;
  // No byte carries: (x & 0x7F) + 0x7F is at most 0xFE.
  return (((Offset & 0x7F7F7F7F7F7F7F7F) + 0x7F7F7F7F7F7F7F7F) | Offset) &
         0x8080808080808080;
}

/// The index of the lowest byte of \p Mask that is not zero; \p Mask is
/// not zero.
inline unsigned lowestByte(uint64_t Mask) {
#if defined(__GNUC__)
  return unsigned(__builtin_ctzll(Mask)) >> 3;
#else
  unsigned Index = 0;
  for (; !(Mask & 0xFF); Mask >>= 8)
    ++Index;
  return Index;
#endif
}

/// The byte of \p Word at \p Index, from 0 to 7.
inline unsigned byteOf(uint64_t Word, unsigned Index) {
  return unsigned(Word >> (8 * Index)) & 0xFF;
}

/// The first byte at or after \p At, up to \p End, that is not a decimal
/// digit; eight bytes a step.
inline const char *skipNumberDigits(const char *At, const char *End) {
  while (true) {
    uint64_t Stop = firstNonDigit(loadNumberWord(At, End));
    if (LLVM_LIKELY(Stop != 0))
      return At + lowestByte(Stop);
    At += 8;
  }
}

/// \p Value with the digits [\p Begin, \p End) of a text that ends at
/// \p TextEnd written after its own, eight at a time.
inline uint64_t appendDigits(uint64_t Value, const char *Begin, const char *End,
                             const char *TextEnd) {
  for (; End - Begin >= 8; Begin += 8)
    Value =
        Value * 100000000 + eightDigits(llvm::support::endian::read64le(Begin));
  unsigned Left = unsigned(End - Begin);
  return Value * PowersOfTen[Left] +
         leadingDigits(loadNumberWord(Begin, TextEnd), Left);
}

/// The first byte at or after \p At, up to \p End, that is not '0'; eight
/// bytes a step.
inline const char *skipZeroDigits(const char *At, const char *End) {
  while (true) {
    uint64_t Stop = nonZeroDigits(loadNumberWord(At, End));
    if (LLVM_LIKELY(Stop != 0))
      return At + lowestByte(Stop);
    At += 8;
  }
}

/// Reads the number token at \p Start, which is '-' or a digit, in a text of
/// at least eight bytes that ends at \p End: how its text relates to its
/// canonical text, and where it ends; where Converted, \p Decimal gets the
/// shortest decimal of its value.
LLVM_ATTRIBUTE_ALWAYS_INLINE FastNumberToken
readNumberToken(const char *Start, const char *End, NumberDecimal &Decimal) {
  constexpr FastNumberToken Undecided{FastNumber::Undecided, false, nullptr};
  bool Negative = *Start == '-';
  const char *Digits = Start + Negative;
  const char *At = skipNumberDigits(Digits, End);
  ptrdiff_t IntegerCount = At - Digits;
  // No digit (perhaps "-" at the end of the text, where Digits is the
  // end), or a leading zero: the plain path's faults.
  if (IntegerCount == 0)
    return Undecided;
  bool IntegerZero = *Digits == '0';
  if (IntegerZero && IntegerCount > 1)
    return Undecided;
  const char *IntegerEnd = At;
  const char *Fraction = At;
  if (At != End && *At == '.') {
    Fraction = ++At;
    At = skipNumberDigits(At, End);
    if (At == Fraction)
      return Undecided;
  }
  const char *FractionEnd = At;
  ptrdiff_t FractionCount = At - Fraction;
  int64_t Exponent = 0;
  bool HasExponent = At != End && (*At | 0x20) == 'e';
  bool Integer = FractionCount == 0 && !HasExponent;
  if (HasExponent) {
    ++At;
    bool NegativeExponent = At != End && *At == '-';
    if (At != End && (*At == '-' || *At == '+'))
      ++At;
    const char *ExponentDigits = At;
    At = skipNumberDigits(At, End);
    unsigned Count = unsigned(At - ExponentDigits);
    if (Count == 0 || Count > 4)
      return Undecided;
    Exponent = leadingDigits(loadNumberWord(ExponentDigits, End), Count);
    if (NegativeExponent)
      Exponent = -Exponent;
  } else {
    // At most 15 significant digits, without trailing zero after a point:
    // binary64 holds them so that no other decimal of 15 digits or fewer
    // reads as the same value, so they are the shortest digits. After
    // "0.", up to five zeros may lead them (down to 1e-6, which is written
    // without exponent). Negative zero is not its own text.
    constexpr ptrdiff_t ExactDigits = 15;
    bool TrailingZero = !Integer && At[-1] == '0';
    if (Integer) {
      if (IntegerCount <= ExactDigits && !(IntegerZero && Negative))
        return {FastNumber::Canonical, false, At};
    } else if (!TrailingZero) {
      if (!IntegerZero) {
        if (IntegerCount + FractionCount <= ExactDigits)
          return {FastNumber::Canonical, false, At};
      } else {
        // The last digit is not '0': the zeros stop before it.
        const char *Nonzero = skipZeroDigits(Fraction, End);
        if (Nonzero - Fraction <= 5 && At - Nonzero <= ExactDigits)
          return {FastNumber::Canonical, false, At};
      }
    }
    // Up to 19 digits after a leading "0" (which 64 bits hold, zeros after
    // the point included): converted here from their integer. The first
    // digit's power of ten is at most 18, so the text is laid out as the
    // canonical text but for a trailing zero after the point, or more than
    // five zeros after "0.".
    ptrdiff_t Places = IntegerCount - IntegerZero + FractionCount;
    if (Places <= 19) {
      uint64_t Value =
          IntegerZero ? 0 : appendDigits(0, Digits, IntegerEnd, End);
      Value = appendDigits(Value, Fraction, FractionEnd, End);
      if (Value == 0)
        return Undecided;
      // An integer below 2^53 is its own shortest decimal: its neighbours
      // one apart are binary64 values too.
      constexpr uint64_t LargestSafeInteger = (uint64_t(1) << 53) - 1;
      if (Integer && Value <= LargestSafeInteger)
        return {FastNumber::Canonical, true, At};
      // After "0.", at most five zeros: a value of 10^-6 at least.
      bool LaidOut = !TrailingZero && (!IntegerZero || FractionCount <= 5 ||
                                       Value >= PowersOfTen[FractionCount - 6]);
      FastNumber Outcome = convertFastNumber(Value, -int32_t(FractionCount),
                                             Negative, LaidOut, Decimal);
      return {Outcome, Integer, At};
    }
  }
  FastNumber Outcome =
      readFastNumber({Digits, IntegerEnd, Fraction, FractionEnd, Exponent, End,
                      Negative, HasExponent},
                     Decimal);
  return {Outcome, Integer && IntegerCount >= 16, At};
}

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_FASTNUMBER_H
