//===- canonical_json/StrictJsonOptions.h - How text is read ----*- C++ -*-===//
//
/// \file
/// StrictJsonOptions: the choices a caller of the strict reader may make
/// beyond the limits. By default the reader keeps every rule of the
/// library; each option relaxes one of them, by name.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_STRICTJSONOPTIONS_H
#define QXLOWER_CANONICAL_JSON_STRICTJSONOPTIONS_H

namespace qxlower {

/// How the strict reader reads a text.
struct StrictJsonOptions {
  /// Negative zero (-0, -0.0, -0e5, and numbers that round to it such as
  /// -1e-400) is read as zero and written 0, as RFC 8785 writes it, instead
  /// of being refused with "negative zero cannot be canonicalized".
  bool allowNegativeZero = false;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_STRICTJSONOPTIONS_H
