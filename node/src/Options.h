//===- node/src/Options.h - A call's options --------------------*- C++ -*-===//
//
/// \file
/// CallSettings: the limits and StrictJsonOptions of one call, read from the
/// Float64Array that index.js packs from the caller's options object.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_NODE_OPTIONS_H
#define QXLOWER_NODE_OPTIONS_H

#include "canonical_json/CanonicalJsonLimits.h"
#include "canonical_json/StrictJsonOptions.h"

#include <napi.h>

namespace qxlower {
namespace node {

/// The settings of one call; every limit unlimited unless given.
struct CallSettings {
  CanonicalJsonLimits limits = CanonicalJsonLimits::unlimited();
  StrictJsonOptions options;

  bool isDefault() const;
  bool operator==(const CallSettings &Other) const;
};

/// The number of entries of a packed options array: allowNegativeZero,
/// safeIntegers, then the seven limits in CanonicalJsonLimits' order, each a
/// non-negative integer or Infinity for unlimited.
inline constexpr size_t PackedOptionCount = 9;

/// Reads \p Packed, undefined for the defaults. Throws a TypeError and
/// returns false for anything index.js does not make.
bool readSettings(Napi::Env Env, Napi::Value Packed, CallSettings &Settings);

} // namespace node
} // namespace qxlower

#endif // QXLOWER_NODE_OPTIONS_H
