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
/// read by the calling thread, in blocks, and cut there (LineReading.h).
/// The work on a batch is LineBatch.h's, the threads OrderedPool's. At most a
/// few batches are in flight, so memory is bounded by the batch size times the
/// threads, plus the longest line, whatever the length of the input.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_LINEPIPELINE_H
#define QXLOWER_CANONICALIZE_LINEPIPELINE_H

#include "canonicalize/LineBatch.h"

#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/FileSystem.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <system_error>
#include <vector>

namespace qxlower {

class OrderedPool;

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

  /// The threads started so far beside the calling thread: no more than
  /// the batches waiting for them asked for.
  unsigned threadsStarted() const;

private:
  struct Job;

  /// A job from the spare ones, or a new one, emptied. A new one's room is
  /// mapped at once when \p Long: more batches than one are to come.
  std::unique_ptr<Job> freshJob(bool Long);
  /// Puts \p Next in flight.
  void start(std::unique_ptr<Job> Next);
  /// Waits for the oldest job in flight and hands it on; false to stop.
  /// \p LastOne is set if it ended the input.
  bool handOn(BatchHandler OnBatch, bool &LastOne);
  /// Hands on every job in flight; false to stop.
  bool handOnAll(BatchHandler OnBatch);
  /// The run of a regular file: workers read their batches at offsets.
  llvm::Expected<bool> runAtOffsets(BatchHandler OnBatch);
  /// The run of any other input, read in blocks by the calling thread.
  llvm::Expected<bool> runInBlocks(llvm::sys::fs::file_t Input,
                                   BatchHandler OnBatch);
  /// Drops every job in flight, once no worker holds one.
  void cancel();
  /// Reads \p J's lines if it is read at an offset, then canonicalizes
  /// them with the reader of the worker numbered \p Worker.
  void process(Job &J, unsigned Worker);
  /// At most this many jobs in flight.
  size_t mostInFlight() const;

  LineSettings settings;
  size_t batchBytes;
  /// The regular file that workers read at offsets, while it runs.
  llvm::sys::fs::file_t positionalInput = llvm::sys::fs::kInvalidFile;
  std::vector<std::unique_ptr<BatchWork>> work;
  std::unique_ptr<OrderedPool> pool;
  /// The jobs in flight, oldest first; only the calling thread touches it.
  std::deque<std::unique_ptr<Job>> inFlight;
  /// Jobs handed on, kept for their room.
  std::vector<std::unique_ptr<Job>> spare;
  /// A read that failed after whole lines of a batch had been read.
  std::error_code readFailure;
  uint64_t linesHandedOn = 0;
};

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_LINEPIPELINE_H
