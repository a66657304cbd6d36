//===- tests/document/CatalogDocumentTest.cpp -----------------------------===//

#include "document/CatalogDocument.h"
#include "canonical_json/CanonicalJsonEmitter.h"
#include "canonical_json/testing/EmissionFailureInjection.h"

#include "catalog/OpcodeCatalog.h"
#include "support/ErrorText.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/SHA256.h"

#include "gtest/gtest.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

OpcodeDescriptor descriptor(std::string Operation, PortArity Inputs = {0, 0},
                            PortArity Outputs = {0, 0}) {
  OpcodeDescriptor D;
  D.kind = "k";
  D.operation = std::move(Operation);
  D.category = "c";
  D.role = "r";
  D.effect = "e";
  D.inputs = Inputs;
  D.outputs = Outputs;
  D.payloadRelation = "p";
  D.kelto = {true, "K"};
  D.zil = {false, "Z"};
  return D;
}

std::string emit(ArrayRef<OpcodeDescriptor> Catalog) {
  return cantFail(
      canonicalizeJson(buildCatalogDocument(Catalog), catalogLimits()));
}

/// The operations of the entries of \p Text, a catalog document, in order.
std::vector<std::string> operationsOf(StringRef Text) {
  std::vector<std::string> Seen;
  for (size_t At = Text.find("\"operation\":\""); At != StringRef::npos;
       At = Text.find("\"operation\":\"", At + 1)) {
    size_t Start = At + 13;
    Seen.push_back(Text.slice(Start, Text.find('"', Start)).str());
  }
  return Seen;
}

TEST(CatalogDocumentTest, TheCatalogDocumentHoldsTheScopeEntryVerbatim) {
  Expected<std::string> Text = buildCatalogJson();
  ASSERT_TRUE(bool(Text)) << toString(Text.takeError());
  EXPECT_NE(
      Text->find(
          R"({"category":"structural","constants":["sym_name"],"effect":"structural","inputs":{"max":null,"min":0},"kelto":{"available":true,"realization":"kelto::Module_hierarchy"},"kind":"scope","operation":"qx.scope","outputs":{"max":null,"min":0},"payload_relation":"positionally_equal_boundary_payloads","refinement_observations":["boundary_transactions"],"role":"design","zil":{"available":true,"realization":"elaboration_time_scope_flattening"}})"),
      std::string::npos);
  EXPECT_EQ(Text->rfind("{\"entries\":[{\"category\":\"scheduling\"", 0), 0u);
  EXPECT_EQ(Text->back(), '}');
  // The whole document, byte for byte: what
  // tests/driver/Inputs/opcode-catalog.json holds before its line break.
  EXPECT_EQ(Text->size(), 12589u);
  EXPECT_EQ(toHex(SHA256::hash(arrayRefFromStringRef(*Text)),
                  /*LowerCase=*/true),
            "20ed885bb00fa60fa55074ba95dfede3a403b1f9d828dfe0b76901d6c237b46e");
}

TEST(CatalogDocumentTest, EmptyCatalogGivesEmptyEntries) {
  EXPECT_EQ(
      emit({}),
      R"({"entries":[],"schema":"quillex-opcode-catalog","version":"0.5"})");
}

TEST(CatalogDocumentTest, WritesEveryMemberOfAnEntry) {
  OpcodeDescriptor D = descriptor("qx.x", {2, unboundedArity}, {0, -7});
  D.refinementObservations = {"o2", "o1"};
  EXPECT_EQ(
      emit(D),
      R"({"entries":[{"category":"c","constants":[],"effect":"e",)"
      R"("inputs":{"max":null,"min":2},"kelto":{"available":true,"realization":"K"},)"
      R"("kind":"k","operation":"qx.x","outputs":{"max":null,"min":0},)"
      R"("payload_relation":"p","refinement_observations":["o2","o1"],)"
      R"("role":"r","zil":{"available":false,"realization":"Z"}}],)"
      R"("schema":"quillex-opcode-catalog","version":"0.5"})");

  D.inputs = {1, 0};
  EXPECT_NE(emit(D).find(R"("inputs":{"max":0,"min":1})"), std::string::npos);
}

TEST(CatalogDocumentTest, SortsEntriesByOperationBytes) {
  std::vector<OpcodeDescriptor> Catalog;
  for (const char *Operation :
       {"qx.table.match", "qx.merge", "qx.table", "qx.memory.request",
        "qx.table.masked_write", "qx.Z", "qx.table.choose", "qx.\xC3\xA9"})
    Catalog.push_back(descriptor(Operation));
  std::string Text = emit(Catalog);
  EXPECT_EQ(operationsOf(Text),
            (std::vector<std::string>{"qx.Z", "qx.memory.request", "qx.merge",
                                      "qx.table", "qx.table.choose",
                                      "qx.table.masked_write", "qx.table.match",
                                      "qx.\xC3\xA9"}));
  // The order is the sort's, whatever order the catalog is given in.
  std::vector<OpcodeDescriptor> Reversed(Catalog.rbegin(), Catalog.rend());
  EXPECT_EQ(emit(Reversed), Text);
  // The catalog's own table is not in that order (qx.table comes first);
  // its document is, every entry once.
  std::vector<std::string> Operations =
      operationsOf(cantFail(buildCatalogJson()));
  EXPECT_EQ(Operations.size(), OpcodeCatalog.size());
  EXPECT_TRUE(std::is_sorted(Operations.begin(), Operations.end()));
  EXPECT_FALSE(std::is_sorted(
      OpcodeCatalog.begin(), OpcodeCatalog.end(),
      [](const OpcodeDescriptor &LHS, const OpcodeDescriptor &RHS) {
        return LHS.operation < RHS.operation;
      }));
}

TEST(CatalogDocumentTest, PassesTheEmitterErrorBackUnchanged) {
  setCanonicalEmissionFailureInjection(true);
  Expected<std::string> Text = buildCatalogJson();
  setCanonicalEmissionFailureInjection(false);
  EXPECT_EQ(errorText(std::move(Text)),
            bindingError("canonical emission failure injected"));
}

} // namespace
