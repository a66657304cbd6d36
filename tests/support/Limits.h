//===- tests/support/Limits.h - Limits for tests ----------------*- C++ -*-===//
//
/// \file
/// CanonicalJsonLimits that tests use: every limit at its largest, the
/// catalog's own, and one limit set with the others at their largest.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_TESTS_SUPPORT_LIMITS_H
#define QXLOWER_TESTS_SUPPORT_LIMITS_H

#include "canonical_json/CanonicalJsonLimits.h"
#include "document/CatalogDocument.h"

#include <cstdint>

namespace qxlower {
namespace testsupport {

/// Every limit at its largest value: nothing is refused for its size.
inline CanonicalJsonLimits unlimitedLimits() {
  return CanonicalJsonLimits::unlimited();
}

/// The limits of the catalog document, for trees that should meet them:
/// the catalog's own, from the one place they are written.
inline CanonicalJsonLimits catalogSizedLimits() { return catalogLimits(); }

/// The limit \p Field set to \p Value, every other limit at its largest.
inline CanonicalJsonLimits limitsWith(uint64_t CanonicalJsonLimits::*Field,
                                      uint64_t Value) {
  CanonicalJsonLimits Limits = unlimitedLimits();
  Limits.*Field = Value;
  return Limits;
}

} // namespace testsupport
} // namespace qxlower

#endif // QXLOWER_TESTS_SUPPORT_LIMITS_H
