//===- canonical_json/text/JsonTextCanonicalizer.cpp - Text to text -------===//

#include "canonical_json/JsonTextCanonicalizer.h"

#include "canonical_json/text/CanonicalTextWriter.h"
#include "canonical_json/text/CompactDocument.h"
#include "canonical_json/text/DocumentReading.h"
#include "canonical_json/text/OutputRoom.h"

using namespace llvm;
using namespace qxlower;

Expected<std::string>
qxlower::canonicalizeJsonText(StringRef Text, const CanonicalJsonLimits &Limits,
                              const StrictJsonOptions &Options) {
  CompactDocument Document;
  if (Error Err = readStrictJsonInto(Text, Limits, Options, Document))
    return Err;
  return writeCanonicalText(Document);
}

struct JsonTextCanonicalizer::Room {
  CompactDocument document;
  OutputRoom output;
};

JsonTextCanonicalizer::JsonTextCanonicalizer(const CanonicalJsonLimits &Limits,
                                             const StrictJsonOptions &Options)
    : limits(Limits), options(Options), room(std::make_unique<Room>()) {}

JsonTextCanonicalizer::~JsonTextCanonicalizer() = default;
JsonTextCanonicalizer::JsonTextCanonicalizer(JsonTextCanonicalizer &&) =
    default;
JsonTextCanonicalizer &
JsonTextCanonicalizer::operator=(JsonTextCanonicalizer &&) = default;

Expected<StringRef> JsonTextCanonicalizer::canonicalize(StringRef Text) {
  return canonicalize(Text, nullptr, 0);
}

Expected<StringRef> JsonTextCanonicalizer::canonicalize(
    StringRef Text, function_ref<void(StringRef)> OnWritten, size_t Step) {
  CompactDocument &Document = room->document;
  if (Error Err = readStrictJsonInto(Text, limits, options, Document))
    return Err;
  char *Canonical = room->output.take(Document.canonicalLength);
  if (!OnWritten)
    writeCanonicalText(Document, Canonical);
  else
    writeCanonicalText(
        Document, Canonical,
        [&](size_t Written) { OnWritten(StringRef(Canonical, Written)); },
        Step);
  return StringRef(Canonical, Document.canonicalLength);
}

Expected<StringRef>
JsonTextCanonicalizer::canonicalizeInto(StringRef Text,
                                        MutableArrayRef<char> Room) {
  CompactDocument &Document = room->document;
  if (Error Err = readStrictJsonInto(Text, limits, options, Document))
    return Err;
  char *Canonical = Document.canonicalLength <= Room.size()
                        ? Room.data()
                        : room->output.take(Document.canonicalLength);
  writeCanonicalText(Document, Canonical);
  return StringRef(Canonical, Document.canonicalLength);
}
