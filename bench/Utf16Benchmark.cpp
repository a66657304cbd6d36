//===- bench/Utf16Benchmark.cpp - UTF-16 and UTF-8, in process ------------===//
//
// The two conversions of the bindings' strings on the text of files: a
// file's UTF-16 (LLVM's conversion of its text) to UTF-8, and its UTF-8
// text to UTF-16, on each TranscodePath.
//
//   qx-utf16-benchmark [benchmark options] FILE...
//
// Each file gives the benchmarks to_utf8/PATH/NAME and to_utf16/PATH/NAME,
// NAME the file's name without its extension, PATH one of blocks, mid,
// narrow and scalar (blocks the widest code the processor has, mid the
// 256-bit code at most, narrow the 128-bit code alone).
//
//===----------------------------------------------------------------------===//

#include "canonical_json/core/Utf16Text.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/ConvertUTF.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/raw_ostream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower::detail;

namespace {

/// A file's text in both forms.
struct TextFile {
  std::string name;
  std::unique_ptr<MemoryBuffer> utf8;
  SmallVector<UTF16, 0> utf16;
};

const std::pair<const char *, TranscodePath> Paths[] = {
    {"blocks", TranscodePath::Blocks},
    {"mid", TranscodePath::MidBlocks},
    {"narrow", TranscodePath::NarrowBlocks},
    {"scalar", TranscodePath::Scalar}};

void toUtf8(benchmark::State &State, const TextFile *File, TranscodePath Path) {
  const char16_t *Units =
      reinterpret_cast<const char16_t *>(File->utf16.data());
  size_t Count = File->utf16.size();
  std::vector<char> Out(Count * 3 + 1);
  for (auto _ : State) {
    bool Lone = false;
    benchmark::DoNotOptimize(utf16ToUtf8(Units, Count, Out.data(), Lone, Path));
    benchmark::ClobberMemory();
  }
}

void toUtf16(benchmark::State &State, const TextFile *File,
             TranscodePath Path) {
  StringRef Text = File->utf8->getBuffer();
  std::vector<char16_t> Out(File->utf16.size() + 1);
  for (auto _ : State) {
    benchmark::DoNotOptimize(
        utf8ToUtf16(Text.data(), Text.size(), Out.data(), Out.size(), Path));
    benchmark::ClobberMemory();
  }
}

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    errs() << "usage: qx-utf16-benchmark [benchmark options] FILE...\n";
    return 1;
  }
  std::vector<std::unique_ptr<TextFile>> Files;
  for (int I = 1; I < argc; ++I) {
    ErrorOr<std::unique_ptr<MemoryBuffer>> Text =
        MemoryBuffer::getFile(argv[I]);
    if (!Text) {
      errs() << "qx-utf16-benchmark: cannot read " << argv[I] << ": "
             << Text.getError().message() << '\n';
      return 1;
    }
    auto File = std::make_unique<TextFile>();
    File->name = sys::path::stem(argv[I]).str();
    File->utf8 = std::move(*Text);
    if (!convertUTF8ToUTF16String(File->utf8->getBuffer(), File->utf16)) {
      errs() << "qx-utf16-benchmark: not UTF-8: " << argv[I] << '\n';
      return 1;
    }
    Files.push_back(std::move(File));
  }
  for (const std::unique_ptr<TextFile> &File : Files) {
    for (auto [Name, Path] : Paths) {
      benchmark::RegisterBenchmark(
          ("to_utf8/" + std::string(Name) + "/" + File->name).c_str(), toUtf8,
          File.get(), Path);
      benchmark::RegisterBenchmark(
          ("to_utf16/" + std::string(Name) + "/" + File->name).c_str(), toUtf16,
          File.get(), Path);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
