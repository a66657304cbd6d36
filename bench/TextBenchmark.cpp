//===- bench/TextBenchmark.cpp - canonicalizeJsonText's speed -------------===//
//
// canonicalizeJsonText on JSON documents read from files, text in,
// canonical text out, against simdjson's DOM parse of the same text (the
// floor of reading: a parser reused from call to call, its input padded
// once, as simdjson's users do). Bytes per second are of the input; heap
// allocations and their bytes are per call.
//
//   qx-text-benchmark [benchmark options] FILE...
//
// Each file is one benchmark pair, named after the file without ".json":
// canonicalizeJsonText/NAME and simdjson/NAME. Before anything is timed,
// every file is canonicalized once under unlimited limits and parsed once
// by simdjson; a refusal by either ends the run with status 1 and the
// error, so every document timed is one the reader accepts.
//
// glibc's heap trimming stays on, as in a user's process: the page faults
// of giving memory back and taking it again are part of the time.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/raw_ostream.h"

#include "support/AllocationCounter.h"
#include "support/Limits.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <memory>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;

using testsupport::AllocationCounter;
using testsupport::unlimitedLimits;

namespace {

/// One document: its text as read, and the same bytes padded for simdjson.
struct Document {
  std::string name;
  std::string text;
  simdjson::padded_string padded;
};

void canonicalizeText(benchmark::State &State, const Document *Doc) {
  CanonicalJsonLimits Limits = unlimitedLimits();
  AllocationCounter::allocations = AllocationCounter::bytes = 0;
  AllocationCounter::counting = true;
  size_t Output = 0;
  for (auto _ : State) {
    Expected<std::string> Canonical = canonicalizeJsonText(Doc->text, Limits);
    if (!Canonical) {
      AllocationCounter::counting = false;
      State.SkipWithError(toString(Canonical.takeError()).c_str());
      return;
    }
    Output = Canonical->size();
    benchmark::DoNotOptimize(Canonical->data());
  }
  AllocationCounter::counting = false;
  double Calls = double(State.iterations());
  State.SetBytesProcessed(int64_t(Doc->text.size()) * State.iterations());
  State.counters["input_bytes"] = double(Doc->text.size());
  State.counters["output_bytes"] = double(Output);
  State.counters["allocs"] = double(AllocationCounter::allocations) / Calls;
  State.counters["alloc_bytes"] = double(AllocationCounter::bytes) / Calls;
}

void simdjsonParse(benchmark::State &State, const Document *Doc) {
  simdjson::dom::parser Parser;
  for (auto _ : State) {
    simdjson::dom::element Root;
    if (simdjson::error_code Error = Parser.parse(Doc->padded).get(Root)) {
      State.SkipWithError(simdjson::error_message(Error));
      return;
    }
    benchmark::DoNotOptimize(Root);
  }
  State.SetBytesProcessed(int64_t(Doc->text.size()) * State.iterations());
  State.counters["input_bytes"] = double(Doc->text.size());
}

/// Reads \p Path and checks that both readers accept it; the document, or
/// null after one line on standard error.
std::unique_ptr<Document> loadDocument(StringRef Path) {
  ErrorOr<std::unique_ptr<MemoryBuffer>> Buffer =
      MemoryBuffer::getFile(Path, /*IsText=*/false,
                            /*RequiresNullTerminator=*/false);
  if (!Buffer) {
    errs() << "qx-text-benchmark: " << Path << ": "
           << Buffer.getError().message() << '\n';
    return nullptr;
  }
  auto Doc = std::make_unique<Document>();
  Doc->name = sys::path::stem(Path).str();
  Doc->text = (*Buffer)->getBuffer().str();
  Doc->padded = simdjson::padded_string(Doc->text);

  Expected<std::string> Canonical =
      canonicalizeJsonText(Doc->text, unlimitedLimits());
  if (!Canonical) {
    errs() << "qx-text-benchmark: " << Path
           << ": canonicalizeJsonText refused it: "
           << toString(Canonical.takeError()) << '\n';
    return nullptr;
  }
  simdjson::dom::parser Parser;
  simdjson::dom::element Root;
  if (simdjson::error_code Error = Parser.parse(Doc->padded).get(Root)) {
    errs() << "qx-text-benchmark: " << Path
           << ": simdjson refused it: " << simdjson::error_message(Error)
           << '\n';
    return nullptr;
  }
  errs() << "checked " << Doc->name << ": " << Doc->text.size()
         << " bytes, canonical text " << Canonical->size() << " bytes\n";
  return Doc;
}

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    errs() << "usage: qx-text-benchmark [benchmark options] FILE...\n";
    return 1;
  }
  std::vector<std::unique_ptr<Document>> Documents;
  for (int I = 1; I < argc; ++I) {
    std::unique_ptr<Document> Doc = loadDocument(argv[I]);
    if (!Doc)
      return 1;
    Documents.push_back(std::move(Doc));
  }
  for (const std::unique_ptr<Document> &Doc : Documents) {
    benchmark::RegisterBenchmark(("canonicalizeJsonText/" + Doc->name).c_str(),
                                 canonicalizeText, Doc.get())
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("simdjson/" + Doc->name).c_str(),
                                 simdjsonParse, Doc.get())
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  // simdjson picks its kernel (haswell, westmere, fallback) at run time.
  benchmark::AddCustomContext("simdjson_implementation",
                              simdjson::get_active_implementation()->name());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
