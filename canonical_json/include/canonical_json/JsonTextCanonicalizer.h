//===- canonical_json/JsonTextCanonicalizer.h - Text after text -*- C++ -*-===//
//
/// \file
/// JsonTextCanonicalizer: canonicalizeJsonText for a caller that
/// canonicalizes many texts one after the other, such as the records of
/// JSON Lines. It keeps the reader's document and the output's room from
/// text to text, so that a small text costs no allocation once the first
/// has been read, and it takes StrictJsonOptions.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_JSONTEXTCANONICALIZER_H
#define QXLOWER_CANONICAL_JSON_JSONTEXTCANONICALIZER_H

#include "canonical_json/CanonicalJsonEmitter.h"
#include "canonical_json/StrictJsonOptions.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <memory>
#include <string>

namespace qxlower {

struct CompactDocument;

/// Canonicalizes text after text under one set of limits and options. Not
/// shared between threads: give each thread its own.
class JsonTextCanonicalizer {
public:
  JsonTextCanonicalizer(const CanonicalJsonLimits &Limits,
                        const StrictJsonOptions &Options = {});
  ~JsonTextCanonicalizer();
  JsonTextCanonicalizer(JsonTextCanonicalizer &&);
  JsonTextCanonicalizer &operator=(JsonTextCanonicalizer &&);

  /// Reads \p Text as canonicalizeJsonText does and returns its canonical
  /// text, which stays valid until the next call; or the same error as
  /// canonicalizeJsonText, a StrictJsonError. The bytes are those of
  /// canonicalizeJsonText, except that negative zero is written 0 when the
  /// options allow it.
  llvm::Expected<llvm::StringRef> canonicalize(llvm::StringRef Text);

private:
  CanonicalJsonLimits limits;
  StrictJsonOptions options;
  std::unique_ptr<CompactDocument> document;
  std::string output;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_JSONTEXTCANONICALIZER_H
