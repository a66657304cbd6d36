//===- canonical_json/text/JsonTextCanonicalizer.cpp - Text to text -------===//

#include "canonical_json/JsonTextCanonicalizer.h"

#include "canonical_json/text/CanonicalTextWriter.h"
#include "canonical_json/text/CompactDocument.h"
#include "canonical_json/text/DocumentReading.h"

using namespace llvm;
using namespace qxlower;

Expected<std::string>
qxlower::canonicalizeJsonText(StringRef Text,
                              const CanonicalJsonLimits &Limits) {
  CompactDocument Document;
  if (Error Err = readStrictJsonInto(Text, Limits, {}, Document))
    return Err;
  return writeCanonicalText(Document);
}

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
