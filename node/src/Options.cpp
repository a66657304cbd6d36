//===- node/src/Options.cpp - A call's options ----------------------------===//

#include "Options.h"

#include <cmath>
#include <cstdint>

using namespace qxlower;
using namespace qxlower::node;

// Turns the packed array of doubles into a call's settings and compares settings with one another.
// readSettings checks the whole array before it stores an entry, so limitValue only meets
// non-negative whole numbers or Infinity. Equality goes field by field, so a field added to the
// limits or options must be added here too, or differing settings would compare equal.
static bool sameLimits(const CanonicalJsonLimits &A,
                       const CanonicalJsonLimits &B) {
  return A.maxOutputBytes == B.maxOutputBytes && A.maxDepth == B.maxDepth &&
         A.maxStructuralWork == B.maxStructuralWork &&
         A.maxStringBytes == B.maxStringBytes &&
         A.maxTotalStringBytes == B.maxTotalStringBytes &&
         A.maxArrayElements == B.maxArrayElements &&
         A.maxObjectMembers == B.maxObjectMembers;
}

bool CallSettings::isDefault() const { return *this == CallSettings(); }

bool CallSettings::operator==(const CallSettings &Other) const {
  return sameLimits(limits, Other.limits) &&
         options.allowNegativeZero == Other.options.allowNegativeZero &&
         options.safeIntegers == Other.options.safeIntegers;
}

/// A limit as index.js packs it: Infinity for none, else a whole number.
static uint64_t limitValue(double Packed) {
  // The bound is 2^64: Infinity and whatever else a uint64_t cannot hold become UINT64_MAX, since
  // casting them would be undefined behaviour.
  if (Packed >= 18446744073709551616.0)
    return UINT64_MAX;
  return static_cast<uint64_t>(Packed);
}

bool qxlower::node::readSettings(Napi::Env Env, Napi::Value Packed,
                                 CallSettings &Settings) {
  // Settings reused from an earlier call start again from the defaults, which also remain when the
  // array is refused.
  Settings = CallSettings();
  if (Packed.IsUndefined())
    return true;
  if (!Packed.IsTypedArray() ||
      Packed.As<Napi::TypedArray>().TypedArrayType() != napi_float64_array ||
      Packed.As<Napi::TypedArray>().ElementLength() != PackedOptionCount) {
    Napi::TypeError::New(Env, "options were not packed by index.js")
        .ThrowAsJavaScriptException();
    return false;
  }
  const double *Values = Packed.As<Napi::Float64Array>().Data();
  for (size_t I = 0; I != PackedOptionCount; ++I) {
    // Written as a negated >= so that NaN fails too; -1 and 2.5 are refused, while Infinity equals
    // its own floor and passes.
    if (!(Values[I] >= 0) || std::floor(Values[I]) != Values[I]) {
      Napi::TypeError::New(Env, "options were not packed by index.js")
          .ThrowAsJavaScriptException();
      return false;
    }
  }
  Settings.options.allowNegativeZero = Values[0] != 0;
  Settings.options.safeIntegers = Values[1] != 0;
  CanonicalJsonLimits &Limits = Settings.limits;
  Limits.maxOutputBytes = limitValue(Values[2]);
  Limits.maxDepth = limitValue(Values[3]);
  Limits.maxStructuralWork = limitValue(Values[4]);
  Limits.maxStringBytes = limitValue(Values[5]);
  Limits.maxTotalStringBytes = limitValue(Values[6]);
  Limits.maxArrayElements = limitValue(Values[7]);
  Limits.maxObjectMembers = limitValue(Values[8]);
  return true;
}
