//===- canonical_json/CanonicalJsonEmitter.h - Canonical JSON ---*- C++ -*-===//
//
/// \file
/// The tree road: canonicalizeJson, which writes an llvm::json::Value tree
/// as RFC 8785 canonical JSON under CanonicalJsonLimits (included from
/// CanonicalJsonLimits.h, so that this header still declares them).
///
/// A call makes two passes over the tree. The measuring pass walks it with an
/// explicit work stack, so hostile nesting cannot exhaust the native stack;
/// it enforces the seven limits, validates every string and number and sums
/// the exact length of the text. The writing pass then writes the text into
/// one string reserved to that length. The first fault ends the call with one
/// error from makeBindingError; no partial text is ever returned.
///
/// Two differences from RFC 8785: negative zero is refused rather than
/// written as 0, and the tree must respect the limits.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CANONICALJSONEMITTER_H
#define QXLOWER_CANONICAL_JSON_CANONICALJSONEMITTER_H

#include "canonical_json/CanonicalJsonLimits.h"

#include "llvm/Support/Error.h"
#include "llvm/Support/JSON.h"

#include <string>

namespace qxlower {

/// Returns the canonical JSON text of \p Root: no whitespace, members ordered
/// by UTF-16 code units, strings strictly UTF-8 with minimal escapes, numbers
/// in ECMAScript form (integers read as their nearest binary64 value). The
/// text is allocated once, to its exact length.
///
/// Fails with the first fault that the measuring pass meets, visiting values
/// depth first from the top of its stack, an array's elements last to first,
/// an object's member names before its member values: "maximum depth
/// exceeded", "structural work limit exceeded", "string byte limit exceeded",
/// "total string byte limit exceeded", "array element limit exceeded",
/// "object member limit exceeded", "canonical output byte limit exceeded",
/// "constructed number is not canonical I-JSON" (NaN, infinity or negative
/// zero), or a string error of decodeUtf8ToUtf16. After a successful
/// measurement it fails with "canonical emission failure injected" when the
/// calling thread has switched that on, which only the project's own tests
/// do (canonical_json/testing/EmissionFailureInjection.h). Nothing
/// else: the writing pass meets only what the measuring pass accepted, and
/// cannot fail.
///
/// Cost: two passes over the tree. Beside the text, the measuring pass keeps
/// 16 bytes for each member of the tree and a map entry for each object, for
/// the writing pass, in blocks that grow fourfold: a few a call. It needs no
/// native stack however deep the tree; the writing pass recurses once per
/// level of a tree that the measuring pass has bounded by maxDepth, so keep
/// maxDepth within what the calling thread's stack holds. \p Root must not
/// change during the call.
llvm::Expected<std::string> canonicalizeJson(const llvm::json::Value &Root,
                                             const CanonicalJsonLimits &Limits);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CANONICALJSONEMITTER_H
