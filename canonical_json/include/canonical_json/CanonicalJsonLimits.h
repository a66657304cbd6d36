//===- canonical_json/CanonicalJsonLimits.h - The seven limits --*- C++ -*-===//
//
/// \file
/// CanonicalJsonLimits: the seven resource limits that every call of the
/// library is held to, on the tree road (canonicalizeJson), the text road
/// (parseStrictJson, canonicalizeJsonText) and the value road
/// (CanonicalJsonBuilder) alike.
///
/// The library picks no limit for its caller. A field the caller does not set
/// is zero, so a forgotten limit refuses every value with that limit's own
/// message, never whatever memory held. Start from unlimited() and lower
/// what matters, or fill all seven, by name or in declaration order:
/// \code
///   qxlower::CanonicalJsonLimits Limits =
///       qxlower::CanonicalJsonLimits::unlimited();
///   Limits.maxDepth = 64;
///   Limits.maxOutputBytes = 1 << 20;
/// \endcode
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CANONICALJSONLIMITS_H
#define QXLOWER_CANONICAL_JSON_CANONICALJSONLIMITS_H

#include <cstdint>

namespace qxlower {

/// Resource limits of one call. Every limit is inclusive and unsigned; a
/// limit left unset is zero and refuses.
struct CanonicalJsonLimits {
  /// Length in bytes of the whole canonical text.
  uint64_t maxOutputBytes = 0;
  /// Depth of any value; the root has depth 1.
  uint64_t maxDepth = 0;
  /// Number of values visited, the root, containers and scalars alike
  /// (member names are not values).
  uint64_t maxStructuralWork = 0;
  /// UTF-8 byte length of any one string value or member name.
  uint64_t maxStringBytes = 0;
  /// Sum of the UTF-8 byte lengths of all string values and member names.
  uint64_t maxTotalStringBytes = 0;
  /// Element count of any one array.
  uint64_t maxArrayElements = 0;
  /// Member count of any one object.
  uint64_t maxObjectMembers = 0;

  /// Every limit at its largest value: only memory bounds a call.
  static constexpr CanonicalJsonLimits unlimited() {
    return {UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX,
            UINT64_MAX, UINT64_MAX, UINT64_MAX};
  }
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CANONICALJSONLIMITS_H
