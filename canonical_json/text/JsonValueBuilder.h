//===- canonical_json/text/JsonValueBuilder.h - Tree of text ----*- C++ -*-===//
//
/// \file
/// buildJsonValue: the llvm::json::Value tree of a CompactDocument, for
/// callers of parseStrictJson who want one.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TEXT_JSONVALUEBUILDER_H
#define QXLOWER_CANONICAL_JSON_TEXT_JSONVALUEBUILDER_H

#include "canonical_json/text/CompactDocument.h"

#include "llvm/Support/JSON.h"

namespace qxlower {

/// The llvm::json::Value tree of \p Document: numbers as doubles, strings
/// and names as copies of their decoded bytes. Builds without recursion;
/// the tree's destructor recurses once a level.
llvm::json::Value buildJsonValue(const CompactDocument &Document);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_JSONVALUEBUILDER_H
