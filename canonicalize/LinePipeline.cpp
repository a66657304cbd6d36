//===- canonicalize/LinePipeline.cpp - JSON Lines on every core -----------===//

#include "canonicalize/LinePipeline.h"

#include "canonicalize/LineReading.h"
#include "canonicalize/OrderedPool.h"
#include "canonicalize/PlatformFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>

using namespace llvm;
using namespace qxlower;

struct LinePipeline::Job : PoolTask {
  LineBatch batch;
  /// Read by the worker: the lines that start in the batchBytes at offset
  /// chunkStart of the file.
  bool atOffset = false;
  uint64_t chunkStart = 0;
  /// The file ended within the lines read.
  bool reachedEnd = false;
  /// A read that failed: the batch holds the whole lines read before it.
  std::error_code readFailure;
  /// A new job's room, whose pages are yet to be mapped: by whichever
  /// thread writes into it first, so that threads map their own.
  bool mapInput = false;
  bool mapOutput = false;
};

/// Maps the pages of the first \p Bytes of \p Room's capacity (all of it
/// by default) in one call, where \p Map asks for it, rather than a fault
/// a page.
template <typename Buffer>
static void mapRoom(Buffer &Room, bool &Map, size_t Bytes = SIZE_MAX) {
  if (!Map)
    return;
  Map = false;
  adviseLargeBuffer(Room.data(), std::min(Room.capacity(), Bytes));
}

/// The output of a batch of \p BatchBytes of the usual records.
static size_t usualOutputBytes(size_t BatchBytes) {
  return BatchBytes + BatchBytes / 4;
}

LinePipeline::LinePipeline(const LineSettings &Settings, unsigned Threads,
                           size_t BatchBytes)
    : settings(Settings), batchBytes(std::max<size_t>(BatchBytes, 1)) {
  unsigned Count = std::max(Threads, 1u);
  for (unsigned I = 0; I != Count; ++I)
    work.push_back(std::make_unique<BatchWork>(settings));
  // The calling thread is the first worker: it canonicalizes batches too
  // while it waits for the oldest, so that there is a thread a core and
  // no more.
  pool = std::make_unique<OrderedPool>(
      Count, [this](PoolTask &Task, unsigned Worker) {
        process(static_cast<Job &>(Task), Worker);
      });
}

LinePipeline::~LinePipeline() = default;

unsigned LinePipeline::threadsStarted() const { return pool->threadsStarted(); }

void LinePipeline::process(Job &J, unsigned Worker) {
  BatchWork &W = *work[Worker];
  mapRoom(J.batch.input, J.mapInput);
  // Keyed, the room for short records' digests is mapped only if used.
  mapRoom(J.batch.output, J.mapOutput, usualOutputBytes(batchBytes));
  if (J.atOffset)
    J.readFailure = readLinesAt(positionalInput, J.chunkStart, batchBytes,
                                J.batch.input, J.reachedEnd, W.scratch);
  W.run(J.batch);
}

std::unique_ptr<LinePipeline::Job> LinePipeline::freshJob(bool Long) {
  // A job handed on before is used again, with the room of its strings:
  // fresh ones would cost a page fault every 4 KiB of every batch.
  std::unique_ptr<Job> Next;
  if (spare.empty()) {
    Next = std::make_unique<Job>();
    // Room for a batch of the usual size and its output: growing a buffer
    // copies it and unmaps the old room, which stops every thread's core.
    Next->batch.input.reserve(batchBytes + 2 * MostLineReadBytes);
    // Keyed, a short record's line holds its digest too: twice the room.
    size_t OutputBytes = usualOutputBytes(batchBytes);
    Next->batch.output.reserve(settings.keyed ? 2 * OutputBytes : OutputBytes);
    // A long input fills both from start to end, batch after batch: their
    // pages are mapped in one call each rather than a fault a page. Digests
    // alone fill a few pages of the output, and a check none.
    Next->mapInput = Long;
    Next->mapOutput = Long && !settings.check &&
                      (settings.digest == DigestKind::None || settings.keyed);
  } else {
    Next = std::move(spare.back());
    spare.pop_back();
  }
  Next->batch.clear();
  Next->atOffset = false;
  Next->reachedEnd = false;
  Next->readFailure = {};
  Next->done = false;
  return Next;
}

void LinePipeline::start(std::unique_ptr<Job> Next) {
  Job &Started = *Next;
  inFlight.push_back(std::move(Next));
  pool->submit(Started);
}

bool LinePipeline::handOn(BatchHandler OnBatch, bool &LastOne) {
  std::unique_ptr<Job> Oldest = std::move(inFlight.front());
  inFlight.pop_front();
  pool->wait(*Oldest);
  LineBatch &Batch = Oldest->batch;
  for (LineReport &Report : Batch.reports)
    Report.fault.line += linesHandedOn;
  linesHandedOn += Batch.lines;
  LastOne = Oldest->reachedEnd;
  if (Oldest->readFailure)
    readFailure = Oldest->readFailure;
  bool GoOn = OnBatch(Batch) && !Batch.stopped;
  spare.push_back(std::move(Oldest));
  return GoOn;
}

bool LinePipeline::handOnAll(BatchHandler OnBatch) {
  bool LastOne;
  while (!inFlight.empty())
    if (!handOn(OnBatch, LastOne)) {
      cancel();
      return false;
    }
  return true;
}

void LinePipeline::cancel() {
  pool->cancel();
  while (!inFlight.empty()) {
    spare.push_back(std::move(inFlight.front()));
    inFlight.pop_front();
  }
}

/// Two batches a worker: one being canonicalized, one waiting; one alone
/// where the calling thread is the only one.
size_t LinePipeline::mostInFlight() const {
  return work.size() == 1 ? 1 : 2 * work.size();
}

Expected<bool> LinePipeline::runAtOffsets(BatchHandler OnBatch) {
  // No batch is started past the end of the file as it was at the start
  // but the one that finds its end: a short file starts no more threads
  // than it has batches.
  sys::fs::file_status Status;
  uint64_t Size =
      sys::fs::status(positionalInput, Status) ? 0 : Status.getSize();
  uint64_t NextStart = 0;
  while (true) {
    while (inFlight.size() < mostInFlight() &&
           (NextStart < Size || inFlight.empty())) {
      std::unique_ptr<Job> Next = freshJob(NextStart + batchBytes < Size);
      Next->atOffset = true;
      Next->chunkStart = NextStart;
      NextStart += batchBytes;
      start(std::move(Next));
    }
    // The batch that reaches the end of the file is the last: the file
    // read is the file as it was then, even if it grows.
    bool LastOne = false;
    bool GoOn = handOn(OnBatch, LastOne);
    if (!GoOn || LastOne || readFailure) {
      cancel();
      if (readFailure)
        return errorCodeToError(std::exchange(readFailure, {}));
      return GoOn;
    }
  }
}

Expected<bool> LinePipeline::runInBlocks(sys::fs::file_t Input,
                                         BatchHandler OnBatch) {
  LineStream Stream(Input, batchBytes);
  // A stream is taken for long once it has filled a batch.
  for (bool Long = false;; Long = true) {
    std::unique_ptr<Job> Next = freshJob(Long);
    // This thread reads into it.
    mapRoom(Next->batch.input, Next->mapInput);
    bool Waits = false;
    Expected<bool> Read = Stream.next(Next->batch.input, Waits);
    if (!Read) {
      spare.push_back(std::move(Next));
      if (!handOnAll(OnBatch)) {
        consumeError(Read.takeError());
        return false;
      }
      return Read.takeError();
    }
    bool Last = !*Read;
    if (Last)
      spare.push_back(std::move(Next));
    else
      start(std::move(Next));
    // Before a read that waits for more input, what came is handed on.
    if (Last || Waits) {
      if (!handOnAll(OnBatch))
        return false;
      if (Last)
        return true;
      continue;
    }
    bool LastOne;
    while (inFlight.size() >= mostInFlight())
      if (!handOn(OnBatch, LastOne)) {
        cancel();
        return false;
      }
  }
}

Expected<bool> LinePipeline::run(sys::fs::file_t Input, bool FromStart,
                                 BatchHandler OnBatch) {
  readFailure = {};
  linesHandedOn = 0;
  sys::fs::file_status Status;
  if (FromStart && !sys::fs::status(Input, Status) &&
      Status.type() == sys::fs::file_type::regular_file) {
    positionalInput = Input;
    Expected<bool> Finished = runAtOffsets(OnBatch);
    positionalInput = sys::fs::kInvalidFile;
    return Finished;
  }
  return runInBlocks(Input, OnBatch);
}
