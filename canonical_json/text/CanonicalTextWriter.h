//===- canonical_json/text/CanonicalTextWriter.h - Writer -------*- C++ -*-===//
//
/// \file
/// writeCanonicalText: the canonical text of a CompactDocument, written
/// without recursion into one string of the length measured while reading.
/// A container whose text is canonical already is copied whole.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TEXT_CANONICALTEXTWRITER_H
#define QXLOWER_CANONICAL_JSON_TEXT_CANONICALTEXTWRITER_H

#include "canonical_json/text/CompactDocument.h"

#include "llvm/ADT/STLExtras.h"

#include <string>

namespace qxlower {

/// The canonical text of \p Document, as canonicalizeJson writes the same
/// value: one allocation of exactly the measured length, no recursion.
std::string writeCanonicalText(const CompactDocument &Document);

/// Writes the canonical text of \p Document into the room at \p Room,
/// which holds at least the measured length, Document.canonicalLength: a
/// caller that keeps its room from text to text reuses it. \p OnWritten,
/// where given, is told how many bytes at Room are written, after about
/// each \p Step bytes and at the end.
void writeCanonicalText(
    const CompactDocument &Document, char *Room,
    llvm::function_ref<void(size_t Written)> OnWritten = nullptr,
    size_t Step = 0);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_CANONICALTEXTWRITER_H
