//===- canonicalize/LinePipeline.h - JSON Lines on every core ---*- C++ -*-===//
//
/// \file
/// LinePipeline: the --lines run of quillex-canonicalize. The input is cut
/// into batches of whole lines; worker threads canonicalize the batches'
/// records, each with its own reader whose room is reused from record to
/// record; the calling thread hands the batches' results on in input order.
/// A regular file is read by the workers themselves, each batch at its own
/// offset, so that reading takes no turn of its own and each batch's bytes
/// arrive in the cache of the core that reads them; any other input is
/// read by the calling thread, in blocks, and cut there. At most a few
/// batches are in flight, so memory is bounded by the batch size times the
/// threads, plus the longest line, whatever the length of the input.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_LINEPIPELINE_H
#define QXLOWER_CANONICALIZE_LINEPIPELINE_H

#include "canonicalize/Digest.h"
#include "canonicalize/InputReport.h"

#include "canonical_json/CanonicalJsonEmitter.h"
#include "canonical_json/StrictJsonOptions.h"

#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/FileSystem.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace qxlower {

/// What the records of a --lines run become.
struct LineSettings {
  CanonicalJsonLimits limits;
  StrictJsonOptions options;
  /// A digest line for each record instead of its canonical text.
  DigestKind digest = DigestKind::None;
  /// Compare each line with its record's canonical text; write nothing.
  bool check = false;
  /// Go on after a refused record (check always goes on).
  bool keepGoing = false;
};

/// One finding of a batch, in line order: a refused record, or (with
/// check) a line that is not its canonical text.
struct LineReport {
  /// Set for a refused record; else a difference, whose fault.line is the
  /// line and fault.message says how it differs.
  bool refused = false;
  InputFault fault;
  /// For a refused record: the bytes of the batch's output that come
  /// before it, written before its error line.
  size_t outputBefore = 0;
};

/// Whole lines of the input, and what became of them.
struct LineBatch {
  /// Not cleared before it is read into: bytes are written once.
  llvm::SmallVector<char, 0> input;
  llvm::StringRef inputText() const {
    return llvm::StringRef(input.data(), input.size());
  }
  /// The canonical texts, or digests, each followed by LF.
  std::string output;
  /// Lines are numbered from 1 within the batch until it is handed on;
  /// then from the start of the input.
  std::vector<LineReport> reports;
  /// The lines of the batch, the last one counted with or without its LF.
  uint64_t lines = 0;
  /// It stopped at its first refused record: output holds what came
  /// before it.
  bool stopped = false;
};

class LinePipeline {
public:
  /// Handed each batch in input order; returns false to stop the run.
  using BatchHandler = llvm::function_ref<bool(LineBatch &)>;

  /// The size from which a batch is cut at its next LF: a few batches in
  /// flight stay within the caches and touch few fresh pages, whose faults
  /// cost more than handing a batch on.
  static constexpr size_t DefaultBatchBytes = size_t(256) << 10;

  /// A pipeline of \p Threads workers (0: one a core), the calling thread
  /// the first of them, cutting batches of about \p BatchBytes.
  LinePipeline(const LineSettings &Settings, unsigned Threads,
               size_t BatchBytes = DefaultBatchBytes);
  ~LinePipeline();

  /// Reads \p Input to its end and hands on its batches. \p FromStart says
  /// that Input was opened here, so that its first byte is the input's;
  /// a regular file is then read at offsets. Returns false if \p OnBatch
  /// stopped the run, else true; or the read's failure, after the batches
  /// read before it.
  llvm::Expected<bool> run(llvm::sys::fs::file_t Input, bool FromStart,
                           BatchHandler OnBatch);

private:
  struct Job;
  struct Worker;

  /// A job from the spare ones, or a new one, emptied.
  std::unique_ptr<Job> freshJob();
  /// Reads the next batch; nullptr at the end of the input.
  llvm::Expected<std::unique_ptr<Job>> readBatch(llvm::sys::fs::file_t Input);
  /// Puts \p Next in flight: queued for a worker, or done at once.
  void start(std::unique_ptr<Job> Next);
  /// Waits for the oldest job in flight and hands it on; false to stop.
  /// \p LastOne is set if it ended the input.
  bool handOn(BatchHandler OnBatch, bool &LastOne);
  /// The run of a regular file: workers read their batches at offsets.
  llvm::Expected<bool> runAtOffsets(BatchHandler OnBatch);
  /// Drops every job in flight, once no worker holds one.
  void cancel();
  /// Reads \p J's lines if it is read at an offset, then canonicalizes
  /// them with \p W's reader.
  void process(Job &J, Worker &W);
  /// Takes the oldest queued job and processes it with \p W, \p Guard
  /// released meanwhile.
  void processQueued(Worker &W, std::unique_lock<std::mutex> &Guard);
  void work(Worker &W);

  LineSettings settings;
  size_t batchBytes;
  /// The regular file that workers read at offsets, while it runs.
  llvm::sys::fs::file_t positionalInput = llvm::sys::fs::kInvalidFile;
  std::vector<std::unique_ptr<Worker>> workers;
  std::vector<std::thread> threads;
  /// The jobs in flight, oldest first; only the calling thread touches it.
  std::deque<std::unique_ptr<Job>> inFlight;
  /// Jobs handed on, kept for their room.
  std::vector<std::unique_ptr<Job>> spare;
  std::string carry;
  bool atEnd = false;
  /// A read that failed after whole lines of a batch had been read: the
  /// next batch is this failure.
  std::error_code readFailure;
  uint64_t linesHandedOn = 0;

  std::mutex lock;
  std::condition_variable jobQueued;
  std::condition_variable jobDone;
  std::deque<Job *> queue;
  unsigned running = 0;
  bool quit = false;
};

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_LINEPIPELINE_H
