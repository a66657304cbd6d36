//===- node/src/ErrorMapping.h - Library errors as exceptions ---*- C++ -*-===//
//
/// \file
/// The edge where an llvm::Error of the library becomes a JavaScript
/// CanonicalJsonError, with its kind, message and, for text, its position.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_NODE_ERRORMAPPING_H
#define QXLOWER_NODE_ERRORMAPPING_H

#include "llvm/Support/Error.h"

#include <napi.h>

namespace qxlower {
namespace node {

/// Throws \p E as a CanonicalJsonError made by \p Factory: kind is the
/// fault's name ("duplicate_member_name"), message the library's message
/// without prefix, and a StrictJsonError adds offset (from 0), line and
/// column (from 1). Returns undefined, for the caller to return.
Napi::Value throwLibraryError(Napi::Env Env, Napi::FunctionReference &Factory,
                              llvm::Error E);

} // namespace node
} // namespace qxlower

#endif // QXLOWER_NODE_ERRORMAPPING_H
