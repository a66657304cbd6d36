//===- tests/canonicalize/LinePipelineTest.cpp - Batches of lines ---------===//
//
// The --lines pipeline cuts its input into batches wherever their size
// falls: at every batch size, on one thread and on several, read at offsets
// (a regular file) or in blocks (any other input), it must hand on each
// record's canonical text (or its digest) in input order and each refusal
// at its line, as the single-text canonicalizer gives them line by line.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/LinePipeline.h"
#include "canonicalize/Digest.h"

#include "canonical_json/JsonTextCanonicalizer.h"

#include "support/Limits.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/raw_ostream.h"

#include "gtest/gtest.h"

#include <memory>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

/// What a run handed on: the output, and "LINE:COLUMN" of each refusal.
struct Outcome {
  std::string output;
  std::vector<std::string> refused;
  bool operator==(const Outcome &Other) const {
    return output == Other.output && refused == Other.refused;
  }
};

void PrintTo(const Outcome &O, std::ostream *OS) {
  *OS << "output \"" << O.output << "\", refused " << join(O.refused, " ");
}

/// Lines whose batches are cut anywhere: blank ones, CR LF, refusals, one
/// longer than many batches, raw non-ASCII, records whose canonical text is
/// longer than their line, and a last line without LF.
std::string sampleLines() {
  std::vector<std::string> Lines = {
      R"({"b":1,"a":2})",
      "",
      " \t",
      "[1.0, 2]\r",
      R"({"x":[1,2,3],"w":"\u00e9"})",
      "[1,]",
      "[\"" + std::string(700, 'y') + "\"]",
      "\n",
      R"({"é":"ü","e":"Ω"})",
      "[1e20,1E21,1e9]",
      "nul",
      "1e20",
      R"({"z":null})",
  };
  return join(Lines, "\n");
}

/// The outcome the lines of \p Text give one at a time: each record's
/// canonical text, or its digest of \p Digest taken alone, and, keyed, a
/// tab and the canonical text after it.
Outcome lineByLine(StringRef Text, bool KeepGoing, DigestKind Digest,
                   bool Keyed) {
  Outcome Expected;
  JsonTextCanonicalizer Records(unlimitedLimits());
  std::unique_ptr<Digester> Digests;
  if (Digest != DigestKind::None)
    Digests = std::make_unique<Digester>(Digest);
  SmallVector<StringRef, 16> Lines;
  Text.split(Lines, '\n');
  for (size_t I = 0; I < Lines.size(); ++I) {
    StringRef Line = Lines[I];
    Line.consume_back("\r");
    if (Line.find_first_not_of(" \t\r") == StringRef::npos)
      continue;
    llvm::Expected<StringRef> Canonical = Records.canonicalize(Line);
    if (Canonical) {
      if (Digests)
        Digests->appendHex(*Canonical, Expected.output);
      if (Digests && Keyed)
        Expected.output += "\t";
      if (!Digests || Keyed)
        Expected.output += *Canonical;
      Expected.output += "\n";
      continue;
    }
    InputFault Fault = describeFault(Canonical.takeError());
    Expected.refused.push_back(std::to_string(I + 1) + ":" +
                               std::to_string(Fault.column));
    if (!KeepGoing)
      break;
  }
  return Expected;
}

/// The outcome of a pipeline run over the file at \p Path.
Outcome pipelineRun(StringRef Path, bool AtOffsets, bool KeepGoing,
                    DigestKind Digest, bool Keyed, unsigned Threads,
                    size_t BatchBytes) {
  LineSettings Settings;
  Settings.limits = unlimitedLimits();
  Settings.keepGoing = KeepGoing;
  Settings.digest = Digest;
  Settings.keyed = Keyed;
  LinePipeline Pipeline(Settings, Threads, BatchBytes);
  Outcome Result;
  auto OnBatch = [&](LineBatch &Batch) {
    Result.output += Batch.outputText();
    for (const LineReport &Report : Batch.reports)
      Result.refused.push_back(std::to_string(Report.fault.line) + ":" +
                               std::to_string(Report.fault.column));
    return true;
  };
  llvm::Expected<sys::fs::file_t> File = sys::fs::openNativeFileForRead(Path);
  EXPECT_TRUE(bool(File));
  if (!File) {
    consumeError(File.takeError());
    return Result;
  }
  llvm::Expected<bool> Finished = Pipeline.run(*File, AtOffsets, OnBatch);
  EXPECT_TRUE(bool(Finished));
  if (!Finished)
    consumeError(Finished.takeError());
  sys::fs::closeFile(*File);
  return Result;
}

TEST(LinePipelineTest, EveryBatchSizeGivesTheRecordsInOrder) {
  std::string Text = sampleLines();
  SmallString<128> Path;
  ASSERT_FALSE(sys::fs::createTemporaryFile("lines", "jsonl", Path));
  {
    std::error_code EC;
    raw_fd_ostream Out(Path, EC);
    ASSERT_FALSE(EC);
    Out << Text;
  }
  // SHA-256 digests are taken two records at a time where the processor
  // can: a batch's odd record, and the records before a stop, still get
  // theirs. SHA-512's are taken one at a time everywhere. A record's text
  // is written into the output in its place where it fits there (plain,
  // and keyed after room for the digest), else copied.
  struct {
    DigestKind Digest;
    bool Keyed;
  } Modes[] = {{DigestKind::None, false},
               {DigestKind::Sha256, false},
               {DigestKind::Sha512, false},
               {DigestKind::Sha256, true},
               {DigestKind::Sha512, true}};
  for (const auto &Mode : Modes) {
    for (bool KeepGoing : {true, false}) {
      Outcome Expected = lineByLine(Text, KeepGoing, Mode.Digest, Mode.Keyed);
      for (bool AtOffsets : {true, false})
        for (unsigned Threads : {1u, 2u, 3u})
          for (size_t BatchBytes :
               {size_t(1), size_t(2), size_t(3), size_t(7), size_t(16),
                size_t(41), size_t(700), size_t(701), size_t(4096)})
            EXPECT_EQ(pipelineRun(Path, AtOffsets, KeepGoing, Mode.Digest,
                                  Mode.Keyed, Threads, BatchBytes),
                      Expected)
                << "digest " << int(Mode.Digest) << ", keyed " << Mode.Keyed
                << ", at offsets " << AtOffsets << ", keep going " << KeepGoing
                << ", threads " << Threads << ", batches of " << BatchBytes;
    }
  }
  sys::fs::remove(Path);
}

/// Runs \p Text through a pipeline of 8 workers and returns the threads it
/// started beside the calling thread.
unsigned threadsFor(StringRef Text, bool AtOffsets) {
  SmallString<128> Path;
  EXPECT_FALSE(sys::fs::createTemporaryFile("threads", "jsonl", Path));
  {
    std::error_code EC;
    raw_fd_ostream Out(Path, EC);
    Out << Text;
  }
  LineSettings Settings;
  Settings.limits = unlimitedLimits();
  LinePipeline Pipeline(Settings, 8, /*BatchBytes=*/64);
  llvm::Expected<sys::fs::file_t> File = sys::fs::openNativeFileForRead(Path);
  EXPECT_TRUE(bool(File));
  if (!File) {
    consumeError(File.takeError());
    return 0;
  }
  llvm::Expected<bool> Finished =
      Pipeline.run(*File, AtOffsets, [](LineBatch &) { return true; });
  EXPECT_TRUE(bool(Finished));
  if (!Finished)
    consumeError(Finished.takeError());
  sys::fs::closeFile(*File);
  sys::fs::remove(Path);
  return Pipeline.threadsStarted();
}

TEST(LinePipelineTest, StartsNoMoreThreadsThanBatches) {
  // One batch is the calling thread's alone, read at offsets or in blocks.
  EXPECT_EQ(threadsFor("[1]\n", true), 0u);
  EXPECT_EQ(threadsFor("[1]\n", false), 0u);
  // Many batches start threads, never more than the workers but one.
  std::string Many;
  for (int I = 0; I != 2000; ++I)
    Many += "[" + std::to_string(I) + "]\n";
  unsigned Started = threadsFor(Many, true);
  EXPECT_GE(Started, 1u);
  EXPECT_LE(Started, 7u);
}

} // namespace
