//===- canonical_json/JsonTextCanonicalizer.cpp - Text after text ---------===//

#include "canonical_json/JsonTextCanonicalizer.h"

#include "canonical_json/text/CompactDocument.h"
#include "canonical_json/text/DocumentReading.h"

using namespace llvm;
using namespace qxlower;

JsonTextCanonicalizer::JsonTextCanonicalizer(const CanonicalJsonLimits &Limits,
                                             const StrictJsonOptions &Options)
    : limits(Limits), options(Options),
      document(std::make_unique<CompactDocument>()) {}

JsonTextCanonicalizer::~JsonTextCanonicalizer() = default;
JsonTextCanonicalizer::JsonTextCanonicalizer(JsonTextCanonicalizer &&) =
    default;
JsonTextCanonicalizer &
JsonTextCanonicalizer::operator=(JsonTextCanonicalizer &&) = default;

Expected<StringRef> JsonTextCanonicalizer::canonicalize(StringRef Text) {
  if (Error Err = readStrictJsonInto(Text, limits, options, *document))
    return Err;
  writeCanonicalText(*document, output);
  return StringRef(output);
}
