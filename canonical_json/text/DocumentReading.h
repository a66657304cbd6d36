//===- canonical_json/text/DocumentReading.h - Reading into one -*- C++ -*-===//
//
/// \file
/// readStrictJsonInto: the strict reader filling a document the caller
/// keeps, so that a caller reading text after text reuses its storage. Not
/// installed.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_DOCUMENTREADING_H
#define QXLOWER_CANONICAL_JSON_DOCUMENTREADING_H

#include "canonical_json/CanonicalJsonEmitter.h"
#include "canonical_json/StrictJsonOptions.h"
#include "canonical_json/text/CompactDocument.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

namespace qxlower {

/// Reads \p Text as canonicalizeJsonText does, with \p Options, into
/// \p Document, which is emptied first and keeps its room. On failure the
/// document holds no usable value.
llvm::Error readStrictJsonInto(llvm::StringRef Text,
                               const CanonicalJsonLimits &Limits,
                               const StrictJsonOptions &Options,
                               CompactDocument &Document);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_DOCUMENTREADING_H
