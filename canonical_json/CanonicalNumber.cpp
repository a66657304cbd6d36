//===- canonical_json/CanonicalNumber.cpp - Number texts ------------------===//

#include "canonical_json/CanonicalNumber.h"

#include "canonical_json/BindingError.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/StringRef.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <tuple>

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

  // The shortest digits that read back to Value, nearest to it and then even.
  char Buffer[128];
  std::to_chars_result Converted = std::to_chars(
      Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::general);
  if (Converted.ec != std::errc())
    return makeBindingError("binary64 conversion failed");
  StringRef Text(Buffer, Converted.ptr - Buffer);

  // Take the text apart into sign, mantissa and decimal exponent.
  bool Negative = Text.consume_front("-");
  StringRef Mantissa, ExponentText;
  std::tie(Mantissa, ExponentText) = Text.split('e');
  if (ExponentText.empty())
    std::tie(Mantissa, ExponentText) = Text.split('E');
  int32_t Exponent = 0;
  if (!ExponentText.empty()) {
    bool NegativeExponent = ExponentText.consume_front("-");
    ExponentText.consume_front("+");
    if (ExponentText.getAsInteger(10, Exponent))
      return makeBindingError("binary64 exponent conversion failed");
    if (NegativeExponent)
      Exponent = -Exponent;
  }

  size_t IntegerDigits = std::min(Mantissa.find('.'), Mantissa.size());
  SmallString<32> AllDigits;
  for (char C : Mantissa)
    if (C != '.')
      AllDigits.push_back(C);
  size_t LeadingZeros = AllDigits.str().find_first_not_of('0');
  if (LeadingZeros == StringRef::npos) {
    Out.push_back('0');
    return Error::success();
  }
  // The first digit is not '0', so trimming keeps at least one digit.
  StringRef Digits = AllDigits.str().drop_front(LeadingZeros).rtrim('0');
  int32_t DigitCount = static_cast<int32_t>(Digits.size());

  // E is the power of ten of the first digit; PointPosition digits stand
  // before the decimal point in positional form.
  int32_t E = static_cast<int32_t>(IntegerDigits) + Exponent - 1 -
              static_cast<int32_t>(LeadingZeros);
  int32_t PointPosition = E + 1;

  if (Negative)
    Out.push_back('-');
  if (E >= 0 && E <= 20) {
    if (PointPosition < DigitCount) {
      Out.append(Digits.begin(), Digits.begin() + PointPosition);
      Out.push_back('.');
      Out.append(Digits.begin() + PointPosition, Digits.end());
    } else {
      Out.append(Digits.begin(), Digits.end());
      Out.append(PointPosition - DigitCount, '0');
    }
    return Error::success();
  }
  if (E >= -6 && E < 0) {
    Out.push_back('0');
    Out.push_back('.');
    Out.append(-PointPosition, '0');
    Out.append(Digits.begin(), Digits.end());
    return Error::success();
  }
  Out.push_back(Digits.front());
  if (DigitCount > 1) {
    Out.push_back('.');
    Out.append(Digits.begin() + 1, Digits.end());
  }
  Out.push_back('e');
  if (E >= 0)
    Out.push_back('+');
  char ExponentBuffer[16];
  std::to_chars_result Written =
      std::to_chars(ExponentBuffer, ExponentBuffer + sizeof(ExponentBuffer), E);
  Out.append(ExponentBuffer, Written.ptr);
  return Error::success();
}

Expected<std::string> qxlower::canonicalizeNumber(double Value) {
  SmallString<32> Text;
  if (Error Err = appendCanonicalNumber(Value, Text))
    return Err;
  return std::string(Text.str());
}
