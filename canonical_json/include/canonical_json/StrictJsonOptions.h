//===- canonical_json/StrictJsonOptions.h - How values are read -*- C++ -*-===//
//
/// \file
/// StrictJsonOptions: the choices a caller may make beyond the limits, on
/// every entry point that reads text (parseStrictJson, canonicalizeJsonText,
/// JsonTextCanonicalizer, JsonLinesCanonicalizer) and on the value road
/// (CanonicalJsonBuilder). By default every rule of the library holds; each
/// option changes one of them, by name.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_STRICTJSONOPTIONS_H
#define QXLOWER_CANONICAL_JSON_STRICTJSONOPTIONS_H

namespace qxlower {

/// How text and values are read.
struct StrictJsonOptions {
  /// Negative zero (-0, -0.0, -0e5, and numbers that round to it such as
  /// -1e-400) is read as zero and written 0, as RFC 8785 writes it, instead
  /// of being refused with "negative zero cannot be canonicalized".
  bool allowNegativeZero = false;
  /// An integer whose binary64 value may differ from it is refused with
  /// "integer outside the exact binary64 range" instead of being written as
  /// its nearest binary64 value: a number token with neither fraction nor
  /// exponent whose magnitude is above 2^53 - 1 (1e20 and 9007199254740993.0
  /// are not integer tokens), or such an integer given to
  /// CanonicalJsonBuilder.
  bool safeIntegers = false;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_STRICTJSONOPTIONS_H
