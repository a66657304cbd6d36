//===- bench/CanonicalJsonBenchmark.cpp - canonicalizeJson's speed --------===//
//
// canonicalizeJson against LLVM's own writer (raw_ostream << json::Value),
// nlohmann::json's dump() and RapidJSON's Writer on the same trees, with
// bytes per second and heap allocations per call; reading text with the
// strict reader against llvm::json::parse.
//
// The catalog and mixed trees show what tree/ObjectMembers.h's walk over
// json::Object's buckets saves over its iterator: a quarter of the
// catalog's time, a tenth to a fifth of mixed-1KB's. That is why the walk
// stays, fenced to the LLVM releases whose DenseMap it was checked on.
//
//   qx-canonical-json-benchmark [benchmark options]
//   qx-canonical-json-benchmark --write-mixed-tree=FILE   (for the npm run)
//   qx-canonical-json-benchmark --once=WRITER/TREE  (one call, for callgrind's
//                                                    --toggle-collect=measuredCall)
//
//===----------------------------------------------------------------------===//

#include "BenchmarkTrees.h"
#include "PeerWriters.h"

#include "canonical_json/CanonicalJson.h"
#include "catalog/OpcodeCatalog.h"
#include "document/CatalogDocument.h"

#include "llvm/Support/raw_ostream.h"

#include "support/AllocationCounter.h"
#include "support/Limits.h"

#include <benchmark/benchmark.h>

#include <cstring>

// glibc's heap is left as a user's program has it: trimmed when a free
// leaves more than 128 KB at its top, and large blocks mapped on their own,
// so each contestant pays the page faults its own allocations cost.

using namespace llvm;
using namespace qxlower;

using testsupport::AllocationCounter;
using testsupport::unlimitedLimits;

namespace {

void canonical(benchmark::State &State, const json::Value *Tree) {
  CanonicalJsonLimits Limits = unlimitedLimits();
  size_t Bytes = 0;
  uint64_t Before = AllocationCounter::allocations;
  for (auto _ : State) {
    Expected<std::string> Text = canonicalizeJson(*Tree, Limits);
    if (!Text) {
      State.SkipWithError(toString(Text.takeError()).c_str());
      return;
    }
    Bytes = Text->size();
    benchmark::DoNotOptimize(Text->data());
  }
  State.SetBytesProcessed(int64_t(Bytes) * State.iterations());
  State.counters["bytes"] = double(Bytes);
  State.counters["allocs"] = double(AllocationCounter::allocations - Before) /
                             double(State.iterations());
}

void llvmWriter(benchmark::State &State, const json::Value *Tree) {
  size_t Bytes = 0;
  uint64_t Before = AllocationCounter::allocations;
  for (auto _ : State) {
    std::string Text;
    raw_string_ostream OS(Text);
    OS << *Tree;
    OS.flush();
    Bytes = Text.size();
    benchmark::DoNotOptimize(Text.data());
  }
  State.SetBytesProcessed(int64_t(Bytes) * State.iterations());
  State.counters["bytes"] = double(Bytes);
  State.counters["allocs"] = double(AllocationCounter::allocations - Before) /
                             double(State.iterations());
}

/// JSON text to canonical text: the strict reader, then the emitter.
void strictReader(benchmark::State &State, const std::string *Text) {
  CanonicalJsonLimits Limits = unlimitedLimits();
  for (auto _ : State) {
    Expected<std::string> Canonical = canonicalizeJsonText(*Text, Limits);
    if (!Canonical) {
      State.SkipWithError(toString(Canonical.takeError()).c_str());
      return;
    }
    benchmark::DoNotOptimize(Canonical->data());
  }
  State.SetBytesProcessed(int64_t(Text->size()) * State.iterations());
}

/// The same with LLVM's parser in front of the emitter.
void llvmParser(benchmark::State &State, const std::string *Text) {
  CanonicalJsonLimits Limits = unlimitedLimits();
  for (auto _ : State) {
    Expected<json::Value> Tree = json::parse(*Text);
    if (!Tree) {
      State.SkipWithError(toString(Tree.takeError()).c_str());
      return;
    }
    Expected<std::string> Canonical = canonicalizeJson(*Tree, Limits);
    if (!Canonical) {
      State.SkipWithError(toString(Canonical.takeError()).c_str());
      return;
    }
    benchmark::DoNotOptimize(Canonical->data());
  }
  State.SetBytesProcessed(int64_t(Text->size()) * State.iterations());
}

/// The 1 MB mixed tree as LLVM writes it: members unsorted, LLVM's numbers.
const std::string &mixedText() {
  static const std::string Text = [] {
    std::string Written;
    raw_string_ostream OS(Written);
    OS << bench::makeMixedTree(1 << 20);
    return OS.str();
  }();
  return Text;
}

void nlohmannDump(benchmark::State &State, const bench::NlohmannTree *Tree) {
  size_t Bytes = 0;
  for (auto _ : State) {
    std::string Text = bench::writeNlohmann(*Tree);
    Bytes = Text.size();
    benchmark::DoNotOptimize(Text.data());
  }
  State.SetBytesProcessed(int64_t(Bytes) * State.iterations());
}

void rapidJsonWriter(benchmark::State &State,
                     const bench::RapidJsonTree *Tree) {
  size_t Bytes = 0;
  for (auto _ : State) {
    std::string Text = bench::writeRapidJson(*Tree);
    Bytes = Text.size();
    benchmark::DoNotOptimize(Text.data());
  }
  State.SetBytesProcessed(int64_t(Bytes) * State.iterations());
}

struct NamedTree {
  const char *name;
  json::Value (*make)();
  /// Also written by the peers: the documents they are compared on.
  bool peers;
};

const NamedTree Trees[] = {
    {"catalog", [] { return buildCatalogDocument(OpcodeCatalog); }, false},
    {"mixed-1KB", [] { return bench::makeMixedTree(1 << 10); }, false},
    {"mixed-16KB", [] { return bench::makeMixedTree(16 << 10); }, false},
    {"mixed-256KB", [] { return bench::makeMixedTree(256 << 10); }, false},
    {"mixed-1MB", [] { return bench::makeMixedTree(1 << 20); }, true},
    {"numbers-100k", [] { return bench::makeNumberArray(100000); }, true},
    {"doubles-100k", [] { return bench::makeUniformDoubles(100000); }, true},
    {"wide-object-4096", [] { return bench::makeWideObject(4096); }, false},
    {"random-names-4096", [] { return bench::makeRandomNameObject(4096); },
     true},
    {"long-strings-64x16KB", [] { return bench::makeLongStrings(64, 16384); },
     false},
    {"utf8-strings-64x16KB",
     [] { return bench::makeMixedUtf8Strings(64, 16384); }, true},
};

/// One call of one writer, alone, so that callgrind can count what it
/// executes: --toggle-collect=measuredCall.
LLVM_ATTRIBUTE_NOINLINE size_t measuredCall(StringRef Writer,
                                            const json::Value &Tree,
                                            const bench::NlohmannTree *N,
                                            const bench::RapidJsonTree *R) {
  if (Writer == "canonicalizeJson")
    return cantFail(canonicalizeJson(Tree, unlimitedLimits())).size();
  if (Writer == "nlohmann")
    return bench::writeNlohmann(*N).size();
  if (Writer == "rapidjson")
    return bench::writeRapidJson(*R).size();
  std::string Text;
  raw_string_ostream OS(Text);
  OS << Tree;
  return OS.str().size();
}

/// --once=WRITER/TREE: makes the tree (and the peer's copy), then calls the
/// writer once.
int runOnce(StringRef Request) {
  StringRef Writer, TreeName;
  std::tie(Writer, TreeName) = Request.split('/');
  for (const NamedTree &Named : Trees) {
    if (TreeName != Named.name)
      continue;
    json::Value Tree = Named.make();
    std::shared_ptr<bench::NlohmannTree> N;
    std::shared_ptr<bench::RapidJsonTree> R;
    if (Writer == "nlohmann")
      N = bench::toNlohmann(Tree);
    if (Writer == "rapidjson")
      R = bench::toRapidJson(Tree);
    outs() << measuredCall(Writer, Tree, N.get(), R.get()) << " bytes\n";
    return 0;
  }
  errs() << "no tree " << TreeName << "\n";
  return 1;
}

} // namespace

int main(int Argc, char **Argv) {
  constexpr const char WriteOption[] = "--write-mixed-tree=";
  if (Argc == 2 &&
      std::strncmp(Argv[1], WriteOption, sizeof(WriteOption) - 1) == 0) {
    std::error_code EC;
    raw_fd_ostream Out(Argv[1] + sizeof(WriteOption) - 1, EC);
    if (EC) {
      errs() << EC.message() << "\n";
      return 1;
    }
    Out << cantFail(
        canonicalizeJson(bench::makeMixedTree(1 << 20), unlimitedLimits()));
    return 0;
  }

  constexpr const char OnceOption[] = "--once=";
  if (Argc == 2 &&
      std::strncmp(Argv[1], OnceOption, sizeof(OnceOption) - 1) == 0)
    return runOnce(Argv[1] + sizeof(OnceOption) - 1);

  // The trees, and the peers' copies of theirs, live as long as the run.
  static std::vector<json::Value> Made;
  static std::vector<std::shared_ptr<bench::NlohmannTree>> NlohmannTrees;
  static std::vector<std::shared_ptr<bench::RapidJsonTree>> RapidJsonTrees;
  Made.reserve(std::size(Trees));
  for (const NamedTree &Named : Trees) {
    Made.push_back(Named.make());
    const json::Value *Tree = &Made.back();
    std::string Name = Named.name;
    benchmark::RegisterBenchmark(("canonicalizeJson/" + Name).c_str(),
                                 canonical, Tree);
    benchmark::RegisterBenchmark(("llvmWriter/" + Name).c_str(), llvmWriter,
                                 Tree);
    if (!Named.peers)
      continue;
    NlohmannTrees.push_back(bench::toNlohmann(*Tree));
    RapidJsonTrees.push_back(bench::toRapidJson(*Tree));
    benchmark::RegisterBenchmark(("nlohmann/" + Name).c_str(), nlohmannDump,
                                 NlohmannTrees.back().get());
    benchmark::RegisterBenchmark(("rapidjson/" + Name).c_str(), rapidJsonWriter,
                                 RapidJsonTrees.back().get());
  }
  AllocationCounter::counting = true;
  benchmark::RegisterBenchmark("fromText/strictReader/mixed-1MB", strictReader,
                               &mixedText());
  benchmark::RegisterBenchmark("fromText/llvmParser/mixed-1MB", llvmParser,
                               &mixedText());
  benchmark::Initialize(&Argc, Argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
