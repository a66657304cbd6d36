//===- tests/support/CanonicalText.h - Text or its error --------*- C++ -*-===//
//
/// \file
/// The canonical text of a tree or of a JSON text, or the text of its error:
/// one string that a test compares with what it expects, whichever the
/// outcome.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_TESTS_SUPPORT_CANONICALTEXT_H
#define QXLOWER_TESTS_SUPPORT_CANONICALTEXT_H

#include "canonical_json/CanonicalJsonEmitter.h"
#include "canonical_json/StrictJsonReader.h"
#include "support/Limits.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/JSON.h"

#include <string>
#include <utility>

namespace qxlower {
namespace testsupport {

/// The text \p Result holds, or the text of its error.
inline std::string textOrError(llvm::Expected<std::string> Result) {
  if (!Result)
    return llvm::toString(Result.takeError());
  return std::move(*Result);
}

/// What canonicalizeJson gives for \p Tree under \p Limits: the canonical
/// text, or the text of its error.
inline std::string
canonicalFromTree(const llvm::json::Value &Tree,
                  const CanonicalJsonLimits &Limits = unlimitedLimits()) {
  return textOrError(canonicalizeJson(Tree, Limits));
}

/// What canonicalizeJsonText gives for \p Text under \p Limits: the
/// canonical text, or the text of its error.
inline std::string
canonicalFromText(llvm::StringRef Text,
                  const CanonicalJsonLimits &Limits = unlimitedLimits()) {
  return textOrError(canonicalizeJsonText(Text, Limits));
}

} // namespace testsupport
} // namespace qxlower

#endif // QXLOWER_TESTS_SUPPORT_CANONICALTEXT_H
