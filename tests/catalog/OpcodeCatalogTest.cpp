//===- tests/catalog/OpcodeCatalogTest.cpp --------------------------------===//

#include "catalog/OpcodeCatalog.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/StringSet.h"
#include "gtest/gtest.h"

#include <algorithm>
#include <map>

using namespace llvm;
using namespace qxlower;

namespace {

const OpcodeDescriptor &find(StringRef Operation) {
  auto It = std::find_if(OpcodeCatalog.begin(), OpcodeCatalog.end(),
                         [&](const OpcodeDescriptor &Descriptor) {
                           return Descriptor.operation == Operation;
                         });
  EXPECT_NE(It, OpcodeCatalog.end()) << Operation.str();
  return *It;
}

TEST(OpcodeCatalogTest, HoldsTheOperationsInConstructionOrder) {
  const char *Order[] = {"qx.table",
                         "qx.table.read",
                         "qx.table.write",
                         "qx.table.masked_write",
                         "qx.firing",
                         "qx.table.match",
                         "qx.table.choose",
                         "qx.slot",
                         "qx.barrier",
                         "qx.credit",
                         "qx.dependency",
                         "qx.expect",
                         "qx.memory.instance",
                         "qx.memory.request",
                         "qx.source",
                         "qx.select",
                         "qx.sink",
                         "qx.observe",
                         "qx.transform",
                         "qx.broadcast",
                         "qx.fork",
                         "qx.route",
                         "qx.merge",
                         "qx.reorder",
                         "qx.feedback",
                         "qx.scope"};
  ASSERT_EQ(OpcodeCatalog.size(), std::size(Order));
  for (size_t I = 0; I < OpcodeCatalog.size(); ++I)
    EXPECT_EQ(OpcodeCatalog[I].operation, Order[I]) << I;
}

TEST(OpcodeCatalogTest, EveryEntryKeepsTheCatalogRules) {
  std::map<std::string, int> Categories, Roles, Effects;
  StringSet<> Operations;
  int ZilUnavailable = 0;
  for (const OpcodeDescriptor &D : OpcodeCatalog) {
    SCOPED_TRACE(D.operation);
    StringRef Operation = D.operation;
    ASSERT_TRUE(Operation.take_front(3) == "qx.");
    EXPECT_TRUE(Operations.insert(Operation).second);
    std::string Kind = Operation.drop_front(3).str();
    std::replace(Kind.begin(), Kind.end(), '.', '_');
    EXPECT_EQ(D.kind, Kind);

    if (D.role != "design") {
      EXPECT_EQ(D.effect, D.role);
    }
    EXPECT_EQ(D.effect == "structural", D.category == "structural");
    for (const PortArity &Arity : {D.inputs, D.outputs}) {
      EXPECT_GE(Arity.min, 0);
      EXPECT_TRUE(Arity.max == unboundedArity || Arity.max >= Arity.min);
    }

    EXPECT_TRUE(D.kelto.available);
    EXPECT_FALSE(D.kelto.realization.empty());
    EXPECT_FALSE(D.zil.realization.empty());
    if (!D.zil.available) {
      ++ZilUnavailable;
      bool Table = Operation == "qx.table" ||
                   Operation.take_front(9) == "qx.table." ||
                   Operation == "qx.slot";
      EXPECT_EQ(D.zil.realization, Table ? "unsupported_provisional_table"
                                         : "zil_testbench_boundary_only");
    }

    EXPECT_EQ(D.constants.empty(), Operation == "qx.sink");
    EXPECT_FALSE(D.refinementObservations.empty());
    for (const auto *List : {&D.constants, &D.refinementObservations}) {
      StringSet<> Names;
      for (const std::string &Name : *List)
        EXPECT_TRUE(Names.insert(Name).second) << Name;
    }
    ++Categories[D.category];
    ++Roles[D.role];
    ++Effects[D.effect];
  }
  EXPECT_EQ(ZilUnavailable, 8);
  EXPECT_EQ(Categories, (std::map<std::string, int>{{"state", 10},
                                                    {"scheduling", 5},
                                                    {"transport", 5},
                                                    {"boundary", 4},
                                                    {"combinational", 1},
                                                    {"structural", 1}}));
  EXPECT_EQ(Roles,
            (std::map<std::string, int>{
                {"design", 24}, {"verification", 1}, {"observation", 1}}));
  EXPECT_EQ(Effects, (std::map<std::string, int>{{"stateful", 15},
                                                 {"atomic", 6},
                                                 {"combinational", 2},
                                                 {"verification", 1},
                                                 {"observation", 1},
                                                 {"structural", 1}}));
}

TEST(OpcodeCatalogTest, KeepsTextsAndBoundsByteForByte) {
  EXPECT_EQ(find("qx.memory.instance").kelto.realization,
            "kelto::QueueMemoryArbiter storage owner");
  EXPECT_EQ(find("qx.memory.request").kelto.realization,
            "kelto::QueueMemoryArbiter<T,Data,N,...>");
  EXPECT_EQ(find("qx.barrier").kelto.realization,
            "kelto::QueueBarrier<std::tuple<Ts...>>");
  EXPECT_EQ(find("qx.memory.request").zil.realization,
            "zil.sync_mem_with_aligned_request_state");
  EXPECT_EQ(find("qx.memory.instance").zil.realization,
            "one_zil.sync_mem_per_instance");
  EXPECT_EQ(find("qx.barrier").inputs.max, unboundedArity);
  EXPECT_EQ(find("qx.table.masked_write").inputs.max, 0);
  EXPECT_EQ(find("qx.table.write").inputs.max, 1);
  EXPECT_EQ(find("qx.source").refinementObservations,
            std::vector<std::string>{"input_transaction"});
  EXPECT_EQ(find("qx.sink").refinementObservations,
            std::vector<std::string>{"output_transaction"});
  EXPECT_EQ(find("qx.dependency").constants,
            (std::vector<std::string>{"capacity", "resources", "no_dependency",
                                      "depth", "latency"}));
}

} // namespace
