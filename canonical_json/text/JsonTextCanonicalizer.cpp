//===- canonical_json/text/JsonTextCanonicalizer.cpp - Text to text -------===//

#include "canonical_json/JsonTextCanonicalizer.h"

#include "canonical_json/text/CanonicalTextWriter.h"
#include "canonical_json/text/CompactDocument.h"
#include "canonical_json/text/DocumentReading.h"
#include "canonical_json/text/HugePages.h"
#include "canonical_json/text/OutputRoom.h"

#include <cassert>
#include <cstdint>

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

Expected<size_t> JsonTextCanonicalizer::read(StringRef Text) {
  CompactDocument &Document = room->document;
  if (Error Err = readStrictJsonInto(Text, limits, options, Document))
    return Err;
  return size_t(Document.canonicalLength);
}

/// Makes the \p Length bytes at \p Room, about to be written whole, cost no
/// page fault a page. Room the caller's allocator hands out again is mapped
/// already and is left as it is (a steady stream of results of one size
/// gets that); fresh room is mapped in one call, in huge pages where it
/// holds whole ones. Huge pages are asked for fresh room only: the advice
/// changes the process's mapping, which every thread of it waits on.
static void prepareRoom(char *Room, size_t Length) {
  if (Length < qxlower::detail::PrefaultFromBytes ||
      qxlower::detail::arePagesMapped(Room, Length))
    return;
  constexpr size_t Huge = qxlower::detail::HugePageBytes;
  uintptr_t FirstHuge = (uintptr_t(Room) + Huge - 1) & ~uintptr_t(Huge - 1);
  if (FirstHuge + Huge <= uintptr_t(Room) + Length &&
      !qxlower::detail::arePagesMapped(reinterpret_cast<char *>(FirstHuge),
                                       Huge))
    qxlower::detail::adviseHugePages(Room, Length);
  qxlower::detail::prefaultPages(Room, Length);
}

void JsonTextCanonicalizer::write(MutableArrayRef<char> Room) {
  const CompactDocument &Document = room->document;
  assert(Room.size() == Document.canonicalLength &&
         "the room is not the size read() gave");
  prepareRoom(Room.data(), Room.size());
  writeCanonicalText(Document, Room.data());
}
