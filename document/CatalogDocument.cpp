//===- document/CatalogDocument.cpp - The catalog document ----------------===//

#include "document/CatalogDocument.h"

#include "canonical_json/CanonicalJsonEmitter.h"
#include "catalog/OpcodeCatalog.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"

using namespace llvm;
using namespace qxlower;

// The tree borrows the descriptors' texts (json::Value holds a StringRef
// without copying it): it lives shorter than the catalog it is built from.
//
// Members are put straight into each object's table with try_emplace, and
// the names are json::ObjectKeys made once: a name made from text is checked
// as UTF-8 each time, a copy of a borrowed key is not.

namespace {
/// The member names of the document, each checked once.
struct MemberNames {
  json::ObjectKey available{"available"};
  json::ObjectKey category{"category"};
  json::ObjectKey constants{"constants"};
  json::ObjectKey effect{"effect"};
  json::ObjectKey entries{"entries"};
  json::ObjectKey inputs{"inputs"};
  json::ObjectKey kelto{"kelto"};
  json::ObjectKey kind{"kind"};
  json::ObjectKey max{"max"};
  json::ObjectKey min{"min"};
  json::ObjectKey operation{"operation"};
  json::ObjectKey outputs{"outputs"};
  json::ObjectKey payloadRelation{"payload_relation"};
  json::ObjectKey realization{"realization"};
  json::ObjectKey refinementObservations{"refinement_observations"};
  json::ObjectKey role{"role"};
  json::ObjectKey schema{"schema"};
  json::ObjectKey version{"version"};
  json::ObjectKey zil{"zil"};
};
} // namespace

// Keeps the order of Texts; an empty list becomes an empty array, not a missing member or null.
static json::Array buildStringArray(ArrayRef<std::string> Texts) {
  json::Array Array;
  Array.reserve(Texts.size());
  // Bound by reference because the array keeps views: a by-value loop variable would die each
  // round and leave its element dangling.
  for (const std::string &Text : Texts)
    Array.emplace_back(StringRef(Text));
  return Array;
}

// For example, {2, -1} gives max null and min 2, while {0, 0} gives 0 and 0, so "no upper bound"
// stays distinct from "no ports".
static json::Object buildArity(const MemberNames &Names,
                               const PortArity &Arity) {
  json::Object Object;
  if (Arity.max >= 0)
    Object.try_emplace(Names.max, Arity.max);
  else
    Object.try_emplace(Names.max, nullptr);
  Object.try_emplace(Names.min, Arity.min);
  return Object;
}

// Both members are written whether or not the target is available; when it is not, the text
// carries the reason.
static json::Object buildTarget(const MemberNames &Names,
                                const TargetRealization &Target) {
  json::Object Object;
  Object.try_emplace(Names.available, Target.available);
  Object.try_emplace(Names.realization, StringRef(Target.realization));
  return Object;
}

// try_emplace leaves an existing member untouched, so each name may be used once here: a repeated
// one would silently keep its first value. json::Object is a hash table, so the order of these
// calls is not recorded in the tree.
static json::Object buildEntry(const MemberNames &Names,
                               const OpcodeDescriptor &Descriptor) {
  json::Object Entry;
  Entry.try_emplace(Names.category, StringRef(Descriptor.category));
  Entry.try_emplace(Names.constants, buildStringArray(Descriptor.constants));
  Entry.try_emplace(Names.effect, StringRef(Descriptor.effect));
  Entry.try_emplace(Names.inputs, buildArity(Names, Descriptor.inputs));
  Entry.try_emplace(Names.kelto, buildTarget(Names, Descriptor.kelto));
  Entry.try_emplace(Names.kind, StringRef(Descriptor.kind));
  Entry.try_emplace(Names.operation, StringRef(Descriptor.operation));
  Entry.try_emplace(Names.outputs, buildArity(Names, Descriptor.outputs));
  Entry.try_emplace(Names.payloadRelation,
                    StringRef(Descriptor.payloadRelation));
  Entry.try_emplace(Names.refinementObservations,
                    buildStringArray(Descriptor.refinementObservations));
  Entry.try_emplace(Names.role, StringRef(Descriptor.role));
  Entry.try_emplace(Names.zil, buildTarget(Names, Descriptor.zil));
  return Entry;
}

json::Value qxlower::buildCatalogDocument(ArrayRef<OpcodeDescriptor> Catalog) {
  // Holds pointers, not copies: the entries borrow texts from the descriptors, and copies held
  // here would be destroyed on return while the tree still refers to them.
  SmallVector<const OpcodeDescriptor *, 32> Sorted;
  Sorted.reserve(Catalog.size());
  for (const OpcodeDescriptor &Descriptor : Catalog)
    Sorted.push_back(&Descriptor);
  // StringRef compares bytes as unsigned values, a prefix first.
  llvm::sort(Sorted,
             [](const OpcodeDescriptor *LHS, const OpcodeDescriptor *RHS) {
               // llvm::sort is not stable, so a repeatable order relies on operation names being
               // unique. The catalog builds qx.table first and qx.scope last, yet qx.scope sorts
               // ahead of qx.table.
               return StringRef(LHS->operation) < StringRef(RHS->operation);
             });

  // May die before the tree does: its keys refer to string literals, which last for the whole run.
  MemberNames Names;
  json::Array Entries;
  Entries.reserve(Sorted.size());
  for (const OpcodeDescriptor *Descriptor : Sorted)
    Entries.emplace_back(buildEntry(Names, *Descriptor));

  json::Object Document;
  // Moved, since passing Entries as an lvalue would deep-copy the whole entry tree.
  Document.try_emplace(Names.entries, std::move(Entries));
  Document.try_emplace(Names.schema, "quillex-opcode-catalog");
  Document.try_emplace(Names.version, "0.5");
  return Document;
}

CanonicalJsonLimits qxlower::catalogLimits() {
  CanonicalJsonLimits Limits;
  Limits.maxOutputBytes = 1048576;
  Limits.maxDepth = 64;
  // Each entry has 21 values before its list elements: itself, 12 members and 8 inside the two
  // arities and two targets. With 26 entries and 4 values at the top, that makes 550.
  Limits.maxStructuralWork = 100000;
  Limits.maxStringBytes = 262144;
  Limits.maxTotalStringBytes = 1048576;
  Limits.maxArrayElements = 65536;
  Limits.maxObjectMembers = 4096;
  return Limits;
}

// Call only once static initialization is done, as OpcodeCatalog may still be unbuilt before that.
// The temporary tree lasts until canonicalizeJson returns.
Expected<std::string> qxlower::buildCatalogJson() {
  return canonicalizeJson(buildCatalogDocument(OpcodeCatalog),
                          catalogLimits());
}
