//===- document/CatalogDocument.h - The catalog document --------*- C++ -*-===//
//
/// \file
/// The catalog document: buildCatalogJson, the program's whole output, and
/// its parts buildCatalogDocument (the JSON tree) and catalogLimits (the
/// limits it is emitted under).
///
/// The document is {"entries": [...], "schema": "quillex-opcode-catalog",
/// "version": "0.5"}, one entry object of twelve members per descriptor,
/// entries sorted by "operation" in byte order.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_DOCUMENT_CATALOGDOCUMENT_H
#define QXLOWER_DOCUMENT_CATALOGDOCUMENT_H

#include "canonical_json/CanonicalJsonLimits.h"
#include "catalog/OpcodeDescriptor.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/JSON.h"

#include <string>

namespace qxlower {

/// Builds the catalog document of \p Catalog as a JSON tree. Entries are
/// sorted by operation, compared as unsigned bytes with a prefix first;
/// \p Catalog itself is not reordered. A negative arity max becomes null.
/// The tree borrows the descriptors' texts rather than copying them, so
/// \p Catalog must outlive it.
llvm::json::Value
buildCatalogDocument(llvm::ArrayRef<OpcodeDescriptor> Catalog);

/// The limits the catalog document is emitted under, the catalog's own
/// preset: output 1 MiB, depth 64, 100000 values, strings 256 KiB each and
/// 1 MiB in all, 65536 array elements, 4096 object members.
CanonicalJsonLimits catalogLimits();

/// Returns the canonical text of the document of OpcodeCatalog, without a
/// trailing newline, or the emitter's error unchanged.
llvm::Expected<std::string> buildCatalogJson();

} // namespace qxlower

#endif // QXLOWER_DOCUMENT_CATALOGDOCUMENT_H
