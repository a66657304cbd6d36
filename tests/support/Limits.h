//===- tests/support/Limits.h - Limits for tests ----------------*- C++ -*-===//
//
/// \file
/// CanonicalJsonLimits that tests use where no limit is under test.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_TESTS_SUPPORT_LIMITS_H
#define QXLOWER_TESTS_SUPPORT_LIMITS_H

#include "canonical_json/CanonicalJsonEmitter.h"

#include <limits>

namespace qxlower {
namespace testsupport {

/// Every limit at its largest value: nothing is refused for its size.
inline CanonicalJsonLimits unlimitedLimits() {
  constexpr uint64_t Max = std::numeric_limits<uint64_t>::max();
  return {Max, Max, Max, Max, Max, Max, Max};
}

/// The limits of the catalog document, for trees that should meet them.
inline CanonicalJsonLimits catalogSizedLimits() {
  return {1 << 20, 64, 100000, 1 << 18, 1 << 20, 1 << 16, 1 << 12};
}

} // namespace testsupport
} // namespace qxlower

#endif // QXLOWER_TESTS_SUPPORT_LIMITS_H
