//===- canonical_json/BindingError.h - The library's errors -----*- C++ -*-===//
//
/// \file
/// The one maker of the library's errors, and the prefix that every such
/// error carries.
///
/// Every failure of the library is an error whose message is
/// bindingErrorPrefix followed by a fixed English phrase without a final full
/// stop ("maximum depth exceeded"), each phrase written once in the library,
/// and whose error code is EINVAL in the generic category: an
/// llvm::StringError made here, or a StrictJsonError, which adds the
/// position. Errors coming back from a called routine are handed on
/// unchanged, so the prefix stands in a message exactly once.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_BINDINGERROR_H
#define QXLOWER_CANONICAL_JSON_BINDINGERROR_H

#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/Error.h"

namespace qxlower {

/// The component prefix of every error message of the library.
inline constexpr llvm::StringLiteral bindingErrorPrefix =
    "QXLOWER-BINDING-JSON: ";

/// Makes an error of the library: an llvm::StringError with the code
/// std::errc::invalid_argument whose text is bindingErrorPrefix followed by
/// \p Message. \p Message is copied verbatim; it is never used as a format,
/// so a "%" in it is kept as it is.
llvm::Error makeBindingError(const llvm::Twine &Message);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_BINDINGERROR_H
