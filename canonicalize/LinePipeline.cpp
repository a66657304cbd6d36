//===- canonicalize/LinePipeline.cpp - JSON Lines on every core -----------===//

#include "canonicalize/LinePipeline.h"

#include "canonical_json/JsonLines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

using namespace llvm;
using namespace qxlower;

/// Bytes read at a time from an input that is not a regular file. Batches
/// are large enough that handing one on costs little beside its records,
/// small enough that the batches in flight stay a few MiB.
static constexpr size_t ReadBytes = size_t(64) << 10;
/// Bytes read at a time past a batch's own bytes, to the end of its last
/// line or of the first line that starts in it: a few KiB first, as most
/// lines are short, then twice as many each time up to 64 KiB.
static constexpr size_t FirstLineReadBytes = size_t(4) << 10;
static constexpr size_t MostLineReadBytes = size_t(64) << 10;

struct LinePipeline::Job {
  LineBatch batch;
  /// Read by the worker: the lines that start in the batchBytes at offset
  /// chunkStart of the file.
  bool atOffset = false;
  uint64_t chunkStart = 0;
  /// The file ended within the lines read.
  bool reachedEnd = false;
  /// A read that failed: the batch holds the whole lines read before it.
  std::error_code readFailure;
  bool done = false;
};

namespace {
/// Writes the digest line of each record, in order. Where the digester
/// takes two digests at once, a record's canonical text waits, copied, for
/// the next record's.
class RecordDigests {
public:
  explicit RecordDigests(DigestKind Kind) : digester(Kind) {}

  /// Writes the line of \p Canonical to \p Out, or the lines of the record
  /// waiting and of this one, or nothing yet.
  void add(StringRef Canonical, std::string &Out) {
    if (!digester.takesPairs())
      return writeLine(Canonical, Out);
    if (!waits) {
      waiting.assign(Canonical.data(), Canonical.size());
      waits = true;
      return;
    }
    digester.appendHexPair(waiting, Canonical, '\n', Out);
    Out.push_back('\n');
    waits = false;
  }

  /// Writes the line of the record left waiting, if any, to \p Out.
  void finish(std::string &Out) {
    if (!waits)
      return;
    writeLine(waiting, Out);
    waits = false;
  }

private:
  void writeLine(StringRef Canonical, std::string &Out) {
    digester.appendHex(Canonical, Out);
    Out.push_back('\n');
  }

  Digester digester;
  std::string waiting;
  bool waits = false;
};
} // namespace

/// A worker's own reader and digests, kept from batch to batch.
struct LinePipeline::Worker {
  explicit Worker(const LineSettings &Settings)
      : lines(Settings.limits, Settings.options) {
    if (Settings.digest != DigestKind::None)
      digests = std::make_unique<RecordDigests>(Settings.digest);
  }
  JsonLinesCanonicalizer lines;
  std::unique_ptr<RecordDigests> digests;
  /// Room for the bytes read to find where a batch's first line starts.
  SmallVector<char, 0> scratch;
};

static void reportDifferentLine(LineBatch &Batch, uint64_t Line,
                                std::string Why) {
  LineReport Report;
  Report.fault.line = Line;
  Report.fault.message = std::move(Why);
  Batch.reports.push_back(std::move(Report));
}

/// Reads \p Count bytes of \p Input at \p Offset onto the end of \p Text;
/// fewer only at the end of the file, which \p ReachedEnd then tells.
static std::error_code readAt(sys::fs::file_t Input, uint64_t Offset,
                              size_t Count, SmallVectorImpl<char> &Text,
                              bool &ReachedEnd) {
  size_t Old = Text.size();
  Text.resize_for_overwrite(Old + Count);
  size_t Got = 0;
  std::error_code Failure;
  while (Got < Count) {
    Expected<size_t> Read = sys::fs::readNativeFileSlice(
        Input, MutableArrayRef<char>(&Text[Old + Got], Count - Got),
        Offset + Got);
    if (!Read) {
      Failure = errorToErrorCode(Read.takeError());
      break;
    }
    if (*Read == 0) {
      ReachedEnd = true;
      break;
    }
    Got += *Read;
  }
  Text.resize(Old + Got);
  return Failure;
}

/// Where the first line that starts in [\p Start, \p Owned) begins: after
/// the first LF from the byte before Start on. Owned if there is none, and
/// the end of the file if that comes first.
static Expected<uint64_t> firstLineStart(sys::fs::file_t Input, uint64_t Start,
                                         uint64_t Owned,
                                         SmallVectorImpl<char> &Scratch) {
  if (Start == 0)
    return 0;
  bool ReachedEnd = false;
  size_t Step = FirstLineReadBytes;
  for (uint64_t Offset = Start - 1; Offset + 1 < Owned;
       Offset += Scratch.size(), Step = std::min(2 * Step, MostLineReadBytes)) {
    Scratch.clear();
    size_t Count = std::min<uint64_t>(Step, Owned - 1 - Offset);
    if (std::error_code Failure =
            readAt(Input, Offset, Count, Scratch, ReachedEnd))
      return errorCodeToError(Failure);
    size_t Feed = StringRef(Scratch.data(), Scratch.size()).find('\n');
    if (Feed != StringRef::npos)
      return Offset + Feed + 1;
    if (ReachedEnd)
      return Offset + Scratch.size();
  }
  return Owned;
}

/// Reads into \p Text the lines of \p Input that start in the \p Size
/// bytes at \p Start: from the first of them to the LF that ends the last
/// one, or to the end of the file; none if one line runs through all of
/// those bytes. After a failed read, Text holds the whole lines read before
/// it.
static std::error_code readLinesAt(sys::fs::file_t Input, uint64_t Start,
                                   size_t Size, SmallVectorImpl<char> &Text,
                                   bool &ReachedEnd,
                                   SmallVectorImpl<char> &Scratch) {
  Text.clear();
  ReachedEnd = false;
  uint64_t Owned = Start + Size;
  Expected<uint64_t> First = firstLineStart(Input, Start, Owned, Scratch);
  if (!First)
    return errorToErrorCode(First.takeError());
  if (*First >= Owned)
    return {};
  std::error_code Failure =
      readAt(Input, *First, Owned - *First, Text, ReachedEnd);
  // The last line ends at the first LF from the last of the batch's own
  // bytes on.
  size_t Scan = std::min<uint64_t>(Owned - 1 - *First, Text.size());
  size_t Step = FirstLineReadBytes;
  while (!Failure) {
    size_t Feed = StringRef(Text.data(), Text.size()).find('\n', Scan);
    if (Feed != StringRef::npos) {
      // Bytes after the LF are the next batch's lines.
      ReachedEnd = ReachedEnd && Feed + 1 == Text.size();
      Text.resize(Feed + 1);
      return {};
    }
    if (ReachedEnd)
      return {};
    Scan = Text.size();
    Failure = readAt(Input, *First + Text.size(), Step, Text, ReachedEnd);
    Step = std::min(2 * Step, MostLineReadBytes);
  }
  Text.resize(StringRef(Text.data(), Text.size()).rfind('\n') + 1);
  return Failure;
}

/// The LFs of \p Text, found by memchr, which takes a block at a time
/// where StringRef::count takes a byte at a time.
static uint64_t countLineFeeds(StringRef Text) {
  uint64_t Count = 0;
  for (const char *At = Text.begin(); At != Text.end(); ++Count) {
    const void *Found = std::memchr(At, '\n', Text.end() - At);
    if (!Found)
      break;
    At = static_cast<const char *>(Found) + 1;
  }
  return Count;
}

/// Canonicalizes the records of \p Batch with \p W's reader.
static void processBatch(LineBatch &Batch, JsonLinesCanonicalizer &Lines,
                         RecordDigests *Digests, const LineSettings &Settings) {
  StringRef Input = Batch.inputText();
  // The lines up to the end of the last line seen with a record or a
  // fault; the batch's lines are those and the lines after it.
  uint64_t LinesSeen = 0;
  size_t SeenEnd = 0;
  auto See = [&](const JsonLine &Line) {
    LinesSeen = Line.number;
    SeenEnd = Line.offset + Line.line.size() + Line.endsWithLineFeed;
  };
  // Under check, the lines without a record between two records are blank
  // lines, each a difference.
  uint64_t NextLine = 1;
  auto ReportBlankLines = [&](uint64_t Before) {
    for (; NextLine < Before; ++NextLine)
      reportDifferentLine(Batch, NextLine, "a blank line");
  };
  auto OnRecord = [&](const JsonLine &Line, StringRef Canonical) -> Error {
    See(Line);
    if (Settings.check) {
      ReportBlankLines(Line.number);
      NextLine = Line.number + 1;
      if (Line.line != Canonical)
        reportDifferentLine(
            Batch, Line.number,
            "first difference at column " +
                std::to_string(firstDifference(Line.line, Canonical) + 1));
      else if (!Line.endsWithLineFeed)
        reportDifferentLine(Batch, Line.number, "no line feed at its end");
      return Error::success();
    }
    if (Digests) {
      Digests->add(Canonical, Batch.output);
      return Error::success();
    }
    Batch.output.append(Canonical.data(), Canonical.size());
    Batch.output.push_back('\n');
    return Error::success();
  };
  auto OnFault = [&](const JsonLine &Line, Error Fault) -> Error {
    if (Settings.check) {
      ReportBlankLines(Line.number);
      NextLine = Line.number + 1;
    }
    // The records before it are written before its error line: a digest
    // left waiting for a pair is taken alone.
    if (Digests)
      Digests->finish(Batch.output);
    LineReport Report;
    Report.refused = true;
    Report.fault = describeFault(std::move(Fault), Line.number);
    Report.outputBefore = Batch.output.size();
    Batch.reports.push_back(std::move(Report));
    if (Settings.check || Settings.keepGoing)
      return Error::success();
    return createStringError(std::errc::invalid_argument, "stopped");
  };
  Error Stop = Lines.canonicalizeLines(Input, 1, 0, OnRecord, OnFault);
  if (Digests)
    Digests->finish(Batch.output);
  // Blank lines after the last record, or the lines after a stop.
  StringRef Rest = Input.drop_front(SeenEnd);
  Batch.lines = LinesSeen + countLineFeeds(Rest) +
                (!Rest.empty() && Rest.back() != '\n' ? 1 : 0);
  if (Stop) {
    consumeError(std::move(Stop));
    Batch.stopped = true;
    return;
  }
  if (Settings.check)
    ReportBlankLines(Batch.lines + 1);
}

LinePipeline::LinePipeline(const LineSettings &Settings, unsigned Threads,
                           size_t BatchBytes)
    : settings(Settings), batchBytes(std::max<size_t>(BatchBytes, 1)) {
  unsigned Count = std::max(Threads, 1u);
  for (unsigned I = 0; I != Count; ++I)
    workers.push_back(std::make_unique<Worker>(settings));
  // The calling thread is the first worker: it canonicalizes batches too
  // while it waits for the oldest, so that there is a thread a core and
  // no more.
  for (unsigned I = 1; I != Count; ++I)
    threads.emplace_back([this, I] { work(*workers[I]); });
}

LinePipeline::~LinePipeline() {
  {
    std::lock_guard<std::mutex> Guard(lock);
    quit = true;
  }
  jobQueued.notify_all();
  for (std::thread &Thread : threads)
    Thread.join();
}

void LinePipeline::process(Job &J, Worker &W) {
  if (J.atOffset)
    J.readFailure = readLinesAt(positionalInput, J.chunkStart, batchBytes,
                                J.batch.input, J.reachedEnd, W.scratch);
  processBatch(J.batch, W.lines, W.digests.get(), settings);
}

void LinePipeline::processQueued(Worker &W,
                                 std::unique_lock<std::mutex> &Guard) {
  Job *Next = queue.front();
  queue.pop_front();
  ++running;
  Guard.unlock();
  process(*Next, W);
  Guard.lock();
  --running;
  Next->done = true;
  jobDone.notify_all();
}

void LinePipeline::work(Worker &W) {
  std::unique_lock<std::mutex> Guard(lock);
  while (true) {
    jobQueued.wait(Guard, [&] { return quit || !queue.empty(); });
    if (quit)
      return;
    processQueued(W, Guard);
  }
}

std::unique_ptr<LinePipeline::Job> LinePipeline::freshJob() {
  // A job handed on before is used again, with the room of its strings:
  // fresh ones would cost a page fault every 4 KiB of every batch.
  std::unique_ptr<Job> Next;
  if (spare.empty()) {
    Next = std::make_unique<Job>();
    // Room for a batch of the usual size and its output: growing a buffer
    // copies it and unmaps the old room, which stops every thread's core.
    Next->batch.input.reserve(batchBytes + 2 * MostLineReadBytes);
    Next->batch.output.reserve(batchBytes + batchBytes / 4);
  } else {
    Next = std::move(spare.back());
    spare.pop_back();
  }
  LineBatch &Batch = Next->batch;
  Batch.output.clear();
  Batch.reports.clear();
  Batch.lines = 0;
  Batch.stopped = false;
  Next->atOffset = false;
  Next->reachedEnd = false;
  Next->readFailure = {};
  Next->done = false;
  return Next;
}

Expected<std::unique_ptr<LinePipeline::Job>>
LinePipeline::readBatch(sys::fs::file_t Input) {
  if (readFailure)
    return errorCodeToError(std::exchange(readFailure, {}));
  if (atEnd && carry.empty())
    return nullptr;
  std::unique_ptr<Job> Next = freshJob();
  SmallVectorImpl<char> &Text = Next->batch.input;
  Text.assign(carry.begin(), carry.end());
  carry.clear();
  while (!atEnd) {
    size_t Old = Text.size();
    Text.resize_for_overwrite(Old + ReadBytes);
    Expected<size_t> Read = sys::fs::readNativeFile(
        Input, MutableArrayRef<char>(&Text[Old], ReadBytes));
    if (!Read) {
      // The whole lines read before the failure are still handed on; the
      // failure comes with the next batch.
      Text.resize(Old);
      readFailure = errorToErrorCode(Read.takeError());
      atEnd = true;
      carry.clear();
      size_t Complete = StringRef(Text.data(), Text.size()).rfind('\n') + 1;
      Text.resize(Complete);
      if (Text.empty())
        return errorCodeToError(std::exchange(readFailure, {}));
      return Next;
    }
    Text.resize(Old + *Read);
    if (*Read == 0) {
      atEnd = true;
      break;
    }
    // A batch ends at an LF, however long its last line.
    if (Text.size() >= batchBytes &&
        StringRef(Text.data(), Text.size()).drop_front(Old).contains('\n'))
      break;
  }
  if (!atEnd) {
    size_t Complete = StringRef(Text.data(), Text.size()).rfind('\n') + 1;
    carry.assign(Text.begin() + Complete, Text.end());
    Text.resize(Complete);
  }
  if (Text.empty()) {
    spare.push_back(std::move(Next));
    return nullptr;
  }
  return Next;
}

void LinePipeline::start(std::unique_ptr<Job> Next) {
  Job *Started = Next.get();
  inFlight.push_back(std::move(Next));
  if (threads.empty()) {
    process(*Started, *workers.front());
    Started->done = true;
    return;
  }
  {
    std::lock_guard<std::mutex> Guard(lock);
    queue.push_back(Started);
  }
  jobQueued.notify_one();
}

bool LinePipeline::handOn(BatchHandler OnBatch, bool &LastOne) {
  std::unique_ptr<Job> Oldest = std::move(inFlight.front());
  inFlight.pop_front();
  if (!threads.empty()) {
    std::unique_lock<std::mutex> Guard(lock);
    while (!Oldest->done) {
      if (queue.empty())
        jobDone.wait(Guard);
      else
        processQueued(*workers.front(), Guard);
    }
  }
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

void LinePipeline::cancel() {
  if (!threads.empty()) {
    std::unique_lock<std::mutex> Guard(lock);
    queue.clear();
    jobDone.wait(Guard, [&] { return running == 0; });
  }
  while (!inFlight.empty()) {
    spare.push_back(std::move(inFlight.front()));
    inFlight.pop_front();
  }
}

/// Two batches a worker: one being canonicalized, one waiting; one alone
/// where the calling thread is the only one.
static size_t mostInFlight(size_t Workers) {
  return Workers == 1 ? 1 : 2 * Workers;
}

Expected<bool> LinePipeline::runAtOffsets(BatchHandler OnBatch) {
  uint64_t NextStart = 0;
  while (true) {
    while (inFlight.size() < mostInFlight(workers.size())) {
      std::unique_ptr<Job> Next = freshJob();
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

Expected<bool> LinePipeline::run(sys::fs::file_t Input, bool FromStart,
                                 BatchHandler OnBatch) {
  carry.clear();
  atEnd = false;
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
  const size_t MostInFlight = mostInFlight(workers.size());
  while (true) {
    Expected<std::unique_ptr<Job>> Next = readBatch(Input);
    if (!Next) {
      bool LastOne;
      while (!inFlight.empty())
        if (!handOn(OnBatch, LastOne)) {
          cancel();
          consumeError(Next.takeError());
          return false;
        }
      return Next.takeError();
    }
    bool Last = *Next == nullptr;
    if (!Last)
      start(std::move(*Next));
    bool LastOne;
    while (!inFlight.empty() && (Last || inFlight.size() >= MostInFlight))
      if (!handOn(OnBatch, LastOne)) {
        cancel();
        return false;
      }
    if (Last)
      return true;
  }
}
