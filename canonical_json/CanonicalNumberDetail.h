//===- canonical_json/CanonicalNumberDetail.h - Number writer ---*- C++ -*-===//
//
/// \file
/// The unchecked number writer and counter that the library's own passes
/// share, after they have refused negative zero and the non-finite values
/// themselves. Not installed: a user of the library writes numbers through
/// CanonicalNumber.h.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CANONICALNUMBERDETAIL_H
#define QXLOWER_CANONICAL_JSON_CANONICALNUMBERDETAIL_H

#include "canonical_json/CanonicalNumber.h"

#include <cstddef>
#include <cstdint>

namespace qxlower {

namespace detail {
/// The longest canonical number text: a sign, 17 digits, "0." and five
/// zeros, or "e-324" (25 bytes).
constexpr size_t MaxCanonicalNumberLength = 25;

/// The room writeCanonicalNumber needs: it may write past the text's end.
constexpr size_t NumberScratchSize = 48;

/// Writes the canonical text of \p Value, which must be finite and not
/// negative zero, to \p Out, which has room for NumberScratchSize bytes
/// (of which the text takes at most MaxCanonicalNumberLength), and returns
/// the end of the text.
char *writeCanonicalNumber(double Value, char *Out);

/// The length of what writeCanonicalNumber writes for \p Value, which must
/// be finite and not negative zero: canonicalNumberLength without its
/// checks, for callers that have made them.
uint64_t canonicalNumberLengthOf(double Value);
} // namespace detail

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CANONICALNUMBERDETAIL_H
