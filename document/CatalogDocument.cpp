//===- document/CatalogDocument.cpp - The catalog document ----------------===//

#include "document/CatalogDocument.h"

#include "catalog/OpcodeCatalog.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"

using namespace llvm;
using namespace qxlower;

// The tree borrows the descriptors' texts (json::Value holds a StringRef
// without copying it): it lives shorter than the catalog it is built from.

static json::Array buildStringArray(ArrayRef<std::string> Texts) {
  json::Array Array;
  Array.reserve(Texts.size());
  for (const std::string &Text : Texts)
    Array.push_back(StringRef(Text));
  return Array;
}

static json::Object buildArity(const PortArity &Arity) {
  return json::Object{
      {"max", Arity.max >= 0 ? json::Value(Arity.max) : json::Value(nullptr)},
      {"min", Arity.min},
  };
}

static json::Object buildTarget(const TargetRealization &Target) {
  return json::Object{
      {"available", Target.available},
      {"realization", StringRef(Target.realization)},
  };
}

static json::Object buildEntry(const OpcodeDescriptor &Descriptor) {
  return json::Object{
      {"category", StringRef(Descriptor.category)},
      {"constants", buildStringArray(Descriptor.constants)},
      {"effect", StringRef(Descriptor.effect)},
      {"inputs", buildArity(Descriptor.inputs)},
      {"kelto", buildTarget(Descriptor.kelto)},
      {"kind", StringRef(Descriptor.kind)},
      {"operation", StringRef(Descriptor.operation)},
      {"outputs", buildArity(Descriptor.outputs)},
      {"payload_relation", StringRef(Descriptor.payloadRelation)},
      {"refinement_observations",
       buildStringArray(Descriptor.refinementObservations)},
      {"role", StringRef(Descriptor.role)},
      {"zil", buildTarget(Descriptor.zil)},
  };
}

json::Value qxlower::buildCatalogDocument(ArrayRef<OpcodeDescriptor> Catalog) {
  SmallVector<const OpcodeDescriptor *, 32> Sorted;
  Sorted.reserve(Catalog.size());
  for (const OpcodeDescriptor &Descriptor : Catalog)
    Sorted.push_back(&Descriptor);
  // StringRef compares bytes as unsigned values, a prefix first.
  llvm::sort(Sorted,
             [](const OpcodeDescriptor *LHS, const OpcodeDescriptor *RHS) {
               return StringRef(LHS->operation) < StringRef(RHS->operation);
             });

  json::Array Entries;
  Entries.reserve(Sorted.size());
  for (const OpcodeDescriptor *Descriptor : Sorted)
    Entries.push_back(buildEntry(*Descriptor));

  return json::Object{
      {"entries", std::move(Entries)},
      {"schema", "quillex-opcode-catalog"},
      {"version", "0.5"},
  };
}

CanonicalJsonLimits qxlower::catalogJsonLimits() {
  CanonicalJsonLimits Limits;
  Limits.maxOutputBytes = 1048576;
  Limits.maxDepth = 64;
  Limits.maxStructuralWork = 100000;
  Limits.maxStringBytes = 262144;
  Limits.maxTotalStringBytes = 1048576;
  Limits.maxArrayElements = 65536;
  Limits.maxObjectMembers = 4096;
  return Limits;
}

Expected<std::string> qxlower::buildCatalogJson() {
  return canonicalizeJson(buildCatalogDocument(OpcodeCatalog),
                          catalogJsonLimits());
}
