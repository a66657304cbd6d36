//===- bench/CanonicalJsonBenchmark.cpp - canonicalizeJson's speed --------===//
//
// canonicalizeJson against LLVM's own writer (raw_ostream << json::Value) on
// the same trees, with bytes per second and heap allocations per call.
//
//   qx-canonical-json-benchmark [benchmark options]
//   qx-canonical-json-benchmark --write-mixed-tree=FILE   (for the npm run)
//
//===----------------------------------------------------------------------===//

#include "BenchmarkTrees.h"

#include "canonical_json/CanonicalJson.h"
#include "catalog/OpcodeCatalog.h"
#include "document/CatalogDocument.h"

#include "llvm/Support/raw_ostream.h"

#include "support/AllocationCounter.h"
#include "support/Limits.h"

#include <benchmark/benchmark.h>

#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

struct NamedTree {
  const char *name;
  json::Value tree;
};

std::vector<NamedTree> &trees() {
  static std::vector<NamedTree> Trees = [] {
    std::vector<NamedTree> Made;
    Made.push_back({"catalog", buildCatalogDocument(OpcodeCatalog)});
    Made.push_back({"mixed-1KB", bench::makeMixedTree(1 << 10)});
    Made.push_back({"mixed-16KB", bench::makeMixedTree(16 << 10)});
    Made.push_back({"mixed-256KB", bench::makeMixedTree(256 << 10)});
    Made.push_back({"mixed-1MB", bench::makeMixedTree(1 << 20)});
    Made.push_back({"numbers-100k", bench::makeNumberArray(100000)});
    Made.push_back({"wide-object-4096", bench::makeWideObject(4096)});
    Made.push_back({"long-strings-64x16KB", bench::makeLongStrings(64, 16384)});
    return Made;
  }();
  return Trees;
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

#ifdef __GLIBC__
  // glibc returns the top of its heap to the system when a free leaves more
  // than 128 KB there, and takes it back with page faults on the next
  // allocation: whether a contestant pays for that depends on the heap the
  // one before it left. Neither is charged: the heap is kept.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
#endif
  AllocationCounter::counting = true;
  for (NamedTree &Tree : trees()) {
    benchmark::RegisterBenchmark(
        (std::string("canonicalizeJson/") + Tree.name).c_str(), canonical,
        &Tree.tree);
    benchmark::RegisterBenchmark(
        (std::string("llvmWriter/") + Tree.name).c_str(), llvmWriter,
        &Tree.tree);
  }
  benchmark::RegisterBenchmark("fromText/strictReader/mixed-1MB", strictReader,
                               &mixedText());
  benchmark::RegisterBenchmark("fromText/llvmParser/mixed-1MB", llvmParser,
                               &mixedText());
  benchmark::Initialize(&Argc, Argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
