//===- canonical_json/BindingError.h - Emitter errors -----------*- C++ -*-===//
//
/// \file
/// The one maker of canonical JSON emitter errors, and the prefix that every
/// such error carries.
///
/// Every failure of the emitter is an llvm::StringError whose message is
/// bindingErrorPrefix followed by a fixed English phrase without a final full
/// stop ("maximum depth exceeded"), and whose error code is EINVAL in the
/// generic category. Errors coming back from a called routine are handed on
/// unchanged, so the prefix stands in a message exactly once.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_BINDINGERROR_H
#define QXLOWER_CANONICAL_JSON_BINDINGERROR_H

#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/Error.h"

namespace qxlower {

/// The component prefix of every emitter error message.
inline constexpr llvm::StringLiteral bindingErrorPrefix =
    "QXLOWER-BINDING-JSON: ";

/// Makes an emitter error: an llvm::StringError with the code
/// std::errc::invalid_argument whose text is bindingErrorPrefix followed by
/// \p Message. \p Message is copied verbatim; it is never used as a format,
/// so a "%" in it is kept as it is.
llvm::Error makeBindingError(const llvm::Twine &Message);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_BINDINGERROR_H
