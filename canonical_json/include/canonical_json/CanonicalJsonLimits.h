//===- canonical_json/CanonicalJsonLimits.h - The seven limits --*- C++ -*-===//
//
/// \file
/// CanonicalJsonLimits: the seven resource limits that every call of the
/// library is held to, on the tree road (canonicalizeJson) and on the text
/// road (parseStrictJson, canonicalizeJsonText) alike.
///
/// The library has no defaults: a caller sets all seven, by name.
/// \code
///   qxlower::CanonicalJsonLimits Limits;
///   Limits.maxOutputBytes = 1 << 20;
///   Limits.maxDepth = 64;
///   ...
/// \endcode
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CANONICALJSONLIMITS_H
#define QXLOWER_CANONICAL_JSON_CANONICALJSONLIMITS_H

#include <cstdint>

namespace qxlower {

/// Resource limits of one call. Every limit is inclusive and unsigned; the
/// library has no defaults, so a caller sets all seven.
struct CanonicalJsonLimits {
  /// Length in bytes of the whole canonical text.
  uint64_t maxOutputBytes;
  /// Depth of any value; the root has depth 1.
  uint64_t maxDepth;
  /// Number of values visited, the root, containers and scalars alike
  /// (member names are not values).
  uint64_t maxStructuralWork;
  /// UTF-8 byte length of any one string value or member name.
  uint64_t maxStringBytes;
  /// Sum of the UTF-8 byte lengths of all string values and member names.
  uint64_t maxTotalStringBytes;
  /// Element count of any one array.
  uint64_t maxArrayElements;
  /// Member count of any one object.
  uint64_t maxObjectMembers;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CANONICALJSONLIMITS_H
