//===- tests/document/CatalogDocumentTest.cpp -----------------------------===//

#include "canonical_json/CanonicalJsonEmitter.h"
#include "document/CatalogDocument.h"

#include "catalog/OpcodeCatalog.h"
#include "support/ErrorText.h"

#include "gtest/gtest.h"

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

TEST(CatalogDocumentTest, TheCatalogDocumentHoldsTheScopeEntryVerbatim) {
  Expected<std::string> Text = buildCatalogJson();
  ASSERT_TRUE(bool(Text)) << toString(Text.takeError());
  EXPECT_NE(
      Text->find(
          R"({"category":"structural","constants":["sym_name"],"effect":"structural","inputs":{"max":null,"min":0},"kelto":{"available":true,"realization":"kelto::Module_hierarchy"},"kind":"scope","operation":"qx.scope","outputs":{"max":null,"min":0},"payload_relation":"positionally_equal_boundary_payloads","refinement_observations":["boundary_transactions"],"role":"design","zil":{"available":true,"realization":"elaboration_time_scope_flattening"}})"),
      std::string::npos);
  EXPECT_EQ(Text->rfind("{\"entries\":[{\"category\":\"scheduling\"", 0), 0u);
  EXPECT_EQ(Text->back(), '}');
  EXPECT_EQ(*Text, cantFail(buildCatalogJson()));
}

TEST(CatalogDocumentTest, EmptyCatalogGivesEmptyEntries) {
  EXPECT_EQ(emit({}),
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

  std::vector<std::string> Seen;
  for (size_t At = Text.find("\"operation\":\""); At != std::string::npos;
       At = Text.find("\"operation\":\"", At + 1)) {
    size_t Start = At + 13;
    Seen.push_back(Text.substr(Start, Text.find('"', Start) - Start));
  }
  EXPECT_EQ(Seen, (std::vector<std::string>{
                      "qx.Z", "qx.memory.request", "qx.merge", "qx.table",
                      "qx.table.choose", "qx.table.masked_write",
                      "qx.table.match", "qx.\xC3\xA9"}));
  // The catalog itself keeps its order.
  EXPECT_EQ(Catalog.front().operation, "qx.table.match");
  EXPECT_EQ(OpcodeCatalog.front().operation, "qx.table");
}

TEST(CatalogDocumentTest, PassesTheEmitterErrorBackUnchanged) {
  setCanonicalEmissionFailureInjection(true);
  Expected<std::string> Text = buildCatalogJson();
  setCanonicalEmissionFailureInjection(false);
  EXPECT_EQ(errorText(std::move(Text)),
            bindingError("canonical emission failure injected"));
}

} // namespace
