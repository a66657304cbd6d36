//===- canonical_json/core/CanonicalNumber.cpp - Number texts -------------===//

#include "canonical_json/CanonicalNumber.h"

#include "canonical_json/BindingError.h"
#include "canonical_json/core/CanonicalNumberDetail.h"
#include "canonical_json/core/Faults.h"
#include "canonical_json/core/ShortestDecimal.h"

#include "llvm/ADT/SmallString.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace llvm;
using namespace qxlower;

namespace {

using qxlower::detail::NumberDecimal;

/// The layout of ECMAScript's Number-to-String for the first digit's power
/// of ten E: positional from 0 to 20 ("100000000000000000000", "1.5"),
/// "0.000…" from -6 to -1, exponent form otherwise ("1e+21", "1e-7").
enum class Layout { Positional, Fraction, Exponent };

Layout layoutOf(const NumberDecimal &Decimal) {
  int32_t E = Decimal.firstPower();
  if (E >= 0 && E <= 20)
    return Layout::Positional;
  if (E >= -6 && E < 0)
    return Layout::Fraction;
  return Layout::Exponent;
}

/// The digits of the exponent of a first digit's power of ten \p E: at most
/// three, as binary64 spans 1e-324 to 1e308.
int32_t exponentDigits(int32_t E) {
  uint32_t Magnitude = uint32_t(E < 0 ? -E : E);
  return 1 + (Magnitude >= 10) + (Magnitude >= 100);
}

/// The length of the canonical text of \p Decimal.
uint64_t textLength(const NumberDecimal &Decimal) {
  int32_t E = Decimal.firstPower();
  uint64_t Length = Decimal.negative + Decimal.count;
  switch (layoutOf(Decimal)) {
  case Layout::Positional:
    // Trailing zeros, or a decimal point inside the digits.
    return Length +
           (Decimal.exponent >= 0 ? uint64_t(Decimal.exponent) : uint64_t(1));
  case Layout::Fraction:
    return Length + 2 + uint64_t(-E - 1);
  case Layout::Exponent:
    // A point after the first digit if there are others, "e", a sign.
    return Length + (Decimal.count > 1) + 2 + exponentDigits(E);
  }
  return Length;
}

/// Writes the canonical text of \p Decimal to \p Out and returns its end.
/// Out has room for detail::NumberScratchSize bytes, which the writing may
/// use beyond the text's end: fixed-size copies need no library call.
char *writeText(const NumberDecimal &Decimal, char *Out) {
  int32_t Count = Decimal.count;
  int32_t E = Decimal.firstPower();
  char *Write = Out;
  if (Decimal.negative)
    *Write++ = '-';
  switch (layoutOf(Decimal)) {
  case Layout::Positional:
    if (Decimal.exponent >= 0) {
      // The digits, then zeros up to the units: 21 bytes at most.
      qxlower::detail::writeDigits(Decimal.digits, Count, Write);
      std::memset(Write + Count, '0', 20);
      return Write + Count + Decimal.exponent;
    }
    // The digits with a decimal point after the first E + 1 of them: the
    // others, at most 16, move one place on in one fixed-size copy.
    {
      qxlower::detail::writeDigits(Decimal.digits, Count, Write);
      char Tail[16];
      std::memcpy(Tail, Write + E + 1, sizeof(Tail));
      std::memcpy(Write + E + 2, Tail, sizeof(Tail));
      Write[E + 1] = '.';
      return Write + Count + 1;
    }
  case Layout::Fraction:
    // "0.", up to five zeros, the digits.
    std::memcpy(Write, "0.00000", 8);
    qxlower::detail::writeDigits(Decimal.digits, Count, Write + 1 - E);
    return Write + 1 - E + Count;
  case Layout::Exponent: {
    // The first digit, a point and the others if there are others.
    qxlower::detail::writeDigits(Decimal.digits, Count, Write + 1);
    Write[0] = Write[1];
    if (Count > 1) {
      Write[1] = '.';
      Write += Count + 1;
    } else {
      Write += 1;
    }
    *Write++ = 'e';
    *Write++ = E < 0 ? '-' : '+';
    int32_t Digits = exponentDigits(E);
    qxlower::detail::writeDigits(uint32_t(E < 0 ? -E : E), Digits, Write);
    return Write + Digits;
  }
  }
  return Write;
}

/// The errors of a value that has no canonical text, or success.
Error checkCanonical(double Value) {
  if (qxlower::detail::hasCanonicalText(Value))
    return Error::success();
  return makeBindingError(std::isfinite(Value) ? fault::NegativeZero
                                               : fault::NonFiniteNumber);
}

} // namespace

char *qxlower::detail::writeCanonicalNumber(double Value, char *Out) {
  if (Value == 0) {
    *Out = '0';
    return Out + 1;
  }
  return writeText(detail::shortestDecimal(Value), Out);
}

Error qxlower::appendCanonicalNumber(double Value, SmallVectorImpl<char> &Out) {
  if (Error Err = checkCanonical(Value))
    return Err;
  char Text[detail::NumberScratchSize];
  Out.append(Text, detail::writeCanonicalNumber(Value, Text));
  return Error::success();
}

NumberDecimal qxlower::detail::toNumberDecimal(double Value) {
  // Zero is one digit 0, which every step of the layout writes as "0".
  if (Value == 0)
    return {0, 0, 1, false};
  return shortestDecimal(Value);
}

uint64_t qxlower::detail::numberDecimalLength(const NumberDecimal &Decimal) {
  return textLength(Decimal);
}

char *qxlower::detail::writeNumberDecimal(const NumberDecimal &Decimal,
                                          char *Out) {
  return writeText(Decimal, Out);
}

Expected<uint64_t> qxlower::canonicalNumberLength(double Value) {
  if (Error Err = checkCanonical(Value))
    return Err;
  return detail::numberDecimalLength(detail::toNumberDecimal(Value));
}

Expected<std::string> qxlower::canonicalizeNumber(double Value) {
  SmallString<32> Text;
  if (Error Err = appendCanonicalNumber(Value, Text))
    return Err;
  return std::string(Text.str());
}
