//===- bench/DigestBenchmark.cpp - A record's digest, in process ----------===//
//
// The SHA-256 digests --lines --digest=sha256 writes, one line a record,
// over the lines of a file of canonical records: one record at a time
// (libcrypto, or BCrypt on Windows) against two at a time (the processor's
// SHA instructions, where it has them), hex and LF included.
//
//   qx-digest-benchmark [benchmark options] FILE...
//
// Each file is one benchmark pair, named after the file without its
// extension: one/NAME and pairs/NAME, with the nanoseconds a record in the
// counter per_record (seconds). Only the records of the file's first MiB are
// hashed, again and again: in the command a record is hashed right after
// its canonical text is written, from the processor's cache.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/Digest.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/raw_ostream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace llvm;
using namespace qxlower;

namespace {

/// The lines of one file, its text kept.
struct RecordFile {
  std::string name;
  std::unique_ptr<MemoryBuffer> text;
  SmallVector<StringRef, 0> records;
};

void setRecordCounter(benchmark::State &State, const RecordFile &File) {
  State.counters["per_record"] =
      benchmark::Counter(double(File.records.size()),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

void oneAtATime(benchmark::State &State, const RecordFile *File) {
  Digester Digests(DigestKind::Sha256);
  std::string Out;
  for (auto _ : State) {
    Out.clear();
    for (StringRef Record : File->records) {
      Digests.appendHex(Record, Out);
      Out.push_back('\n');
    }
    benchmark::DoNotOptimize(Out.data());
  }
  setRecordCounter(State, *File);
}

void twoAtATime(benchmark::State &State, const RecordFile *File) {
  Digester Digests(DigestKind::Sha256);
  std::string Out;
  const SmallVector<StringRef, 0> &Records = File->records;
  for (auto _ : State) {
    Out.clear();
    size_t I = 0;
    for (; I + 1 < Records.size(); I += 2) {
      Digests.appendHexPair(Records[I], Records[I + 1], '\n', Out);
      Out.push_back('\n');
    }
    if (I != Records.size()) {
      Digests.appendHex(Records[I], Out);
      Out.push_back('\n');
    }
    benchmark::DoNotOptimize(Out.data());
  }
  setRecordCounter(State, *File);
}

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    errs() << "usage: qx-digest-benchmark [benchmark options] FILE...\n";
    return 1;
  }
  std::vector<std::unique_ptr<RecordFile>> Files;
  for (int I = 1; I < argc; ++I) {
    ErrorOr<std::unique_ptr<MemoryBuffer>> Text =
        MemoryBuffer::getFile(argv[I]);
    if (!Text) {
      errs() << "qx-digest-benchmark: cannot read " << argv[I] << ": "
             << Text.getError().message() << '\n';
      return 1;
    }
    auto File = std::make_unique<RecordFile>();
    File->name = sys::path::stem(argv[I]).str();
    File->text = std::move(*Text);
    StringRef Rest = File->text->getBuffer();
    size_t Taken = 0;
    while (!Rest.empty() && Taken < (size_t(1) << 20)) {
      StringRef Record;
      std::tie(Record, Rest) = Rest.split('\n');
      File->records.push_back(Record);
      Taken += Record.size() + 1;
    }
    Files.push_back(std::move(File));
  }
  for (const std::unique_ptr<RecordFile> &File : Files) {
    benchmark::RegisterBenchmark(("one/" + File->name).c_str(), oneAtATime,
                                 File.get())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("pairs/" + File->name).c_str(), twoAtATime,
                                 File.get())
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::AddCustomContext("sha_instructions",
                              Digester(DigestKind::Sha256).takesPairs() ? "yes"
                                                                        : "no");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
