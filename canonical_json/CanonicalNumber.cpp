//===- canonical_json/CanonicalNumber.cpp - Number texts ------------------===//

#include "canonical_json/CanonicalNumber.h"

#include "canonical_json/BindingError.h"

#include "llvm/ADT/SmallString.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace llvm;
using namespace qxlower;

Error qxlower::appendCanonicalNumber(double Value, SmallVectorImpl<char> &Out) {
  if (!std::isfinite(Value))
    return makeBindingError("non-finite number cannot be canonicalized");
  if (Value == 0) {
    if (std::signbit(Value))
      return makeBindingError("negative zero cannot be canonicalized");
    Out.push_back('0');
    return Error::success();
  }

  // The shortest digits that read back to Value, nearest to it and then
  // even, as d.ddde+XX: the layout of the conversion does not change the
  // digits or the power of ten of the first one, only how to read them.
  char Buffer[128];
  std::to_chars_result Converted = std::to_chars(
      Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::scientific);
  if (Converted.ec != std::errc())
    return makeBindingError("binary64 conversion failed");
  const char *Cursor = Buffer;
  const char *End = Converted.ptr;
  bool Negative = *Cursor == '-';
  if (Negative)
    ++Cursor;

  char Digits[sizeof(Buffer)];
  int32_t DigitCount = 0;
  int32_t IntegerDigits = -1;
  for (; Cursor != End && *Cursor != 'e'; ++Cursor) {
    if (*Cursor == '.')
      IntegerDigits = DigitCount;
    else
      Digits[DigitCount++] = *Cursor;
  }
  if (IntegerDigits < 0)
    IntegerDigits = DigitCount;

  // The exponent: "e", a sign, decimal digits.
  int32_t Exponent = 0;
  if (Cursor != End) {
    ++Cursor;
    bool NegativeExponent = Cursor != End && *Cursor == '-';
    if (Cursor != End && (*Cursor == '-' || *Cursor == '+'))
      ++Cursor;
    if (Cursor == End || End - Cursor > 4)
      return makeBindingError("binary64 exponent conversion failed");
    for (; Cursor != End; ++Cursor) {
      if (*Cursor < '0' || *Cursor > '9')
        return makeBindingError("binary64 exponent conversion failed");
      Exponent = Exponent * 10 + (*Cursor - '0');
    }
    if (NegativeExponent)
      Exponent = -Exponent;
  }

  int32_t LeadingZeros = 0;
  while (LeadingZeros < DigitCount && Digits[LeadingZeros] == '0')
    ++LeadingZeros;
  if (LeadingZeros == DigitCount) {
    Out.push_back('0');
    return Error::success();
  }
  while (Digits[DigitCount - 1] == '0')
    --DigitCount;
  const char *Significant = Digits + LeadingZeros;
  DigitCount -= LeadingZeros;
  // A shortest round-trip binary64 text never has more than 17 digits.
  if (DigitCount > 17)
    return makeBindingError("binary64 conversion failed");

  // E is the power of ten of the first significant digit; PointPosition
  // digits stand before the decimal point in positional form.
  int32_t E = IntegerDigits + Exponent - 1 - LeadingZeros;
  int32_t PointPosition = E + 1;

  // At most 17 digits, a sign, "0." and five zeros, or "e-324": 40 bytes.
  char Text[48];
  char *Write = Text;
  auto Copy = [&Write](const char *From, int32_t Count) {
    std::memcpy(Write, From, Count);
    Write += Count;
  };
  if (Negative)
    *Write++ = '-';
  if (E >= 0 && E <= 20) {
    if (PointPosition < DigitCount) {
      Copy(Significant, PointPosition);
      *Write++ = '.';
      Copy(Significant + PointPosition, DigitCount - PointPosition);
    } else {
      Copy(Significant, DigitCount);
      std::memset(Write, '0', PointPosition - DigitCount);
      Write += PointPosition - DigitCount;
    }
  } else if (E >= -6 && E < 0) {
    *Write++ = '0';
    *Write++ = '.';
    std::memset(Write, '0', -PointPosition);
    Write += -PointPosition;
    Copy(Significant, DigitCount);
  } else {
    *Write++ = Significant[0];
    if (DigitCount > 1) {
      *Write++ = '.';
      Copy(Significant + 1, DigitCount - 1);
    }
    *Write++ = 'e';
    if (E >= 0)
      *Write++ = '+';
    Write = std::to_chars(Write, Text + sizeof(Text), E).ptr;
  }
  Out.append(Text, Write);
  return Error::success();
}

Expected<std::string> qxlower::canonicalizeNumber(double Value) {
  SmallString<32> Text;
  if (Error Err = appendCanonicalNumber(Value, Text))
    return Err;
  return std::string(Text.str());
}
