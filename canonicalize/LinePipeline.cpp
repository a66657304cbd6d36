//===- canonicalize/LinePipeline.cpp - JSON Lines on every core -----------===//

#include "canonicalize/LinePipeline.h"

#include "canonical_json/JsonLines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

using namespace llvm;
using namespace qxlower;

/// Bytes read at a time, and the size from which a batch is cut at its last
/// LF: large enough that handing a batch on costs little beside its
/// records, small enough that the batches in flight stay a few MiB.
static constexpr size_t ReadBytes = size_t(256) << 10;
static constexpr size_t BatchBytes = size_t(1) << 20;

struct LinePipeline::Job {
  LineBatch batch;
  bool done = false;
};

/// A worker's own reader and digester, kept from batch to batch.
struct LinePipeline::Worker {
  explicit Worker(const LineSettings &Settings)
      : lines(Settings.limits, Settings.options) {
    if (Settings.digest != DigestKind::None)
      digester = std::make_unique<Digester>(Settings.digest);
  }
  JsonLinesCanonicalizer lines;
  std::unique_ptr<Digester> digester;
};

static void reportDifferentLine(LineBatch &Batch, uint64_t Line,
                                std::string Why) {
  LineReport Report;
  Report.fault.line = Line;
  Report.fault.message = std::move(Why);
  Batch.reports.push_back(std::move(Report));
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
                         Digester *Digest, const LineSettings &Settings) {
  StringRef Input = Batch.input;
  Batch.lines =
      countLineFeeds(Input) + (!Input.empty() && Input.back() != '\n' ? 1 : 0);
  // Under check, the lines without a record between two records are blank
  // lines, each a difference.
  uint64_t NextLine = 1;
  auto ReportBlankLines = [&](uint64_t Before) {
    for (; NextLine < Before; ++NextLine)
      reportDifferentLine(Batch, NextLine, "a blank line");
  };
  auto OnRecord = [&](const JsonLine &Line, StringRef Canonical) -> Error {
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
    if (Digest)
      Digest->appendHex(Canonical, Batch.output);
    else
      Batch.output.append(Canonical.data(), Canonical.size());
    Batch.output.push_back('\n');
    return Error::success();
  };
  auto OnFault = [&](const JsonLine &Line, Error Fault) -> Error {
    if (Settings.check) {
      ReportBlankLines(Line.number);
      NextLine = Line.number + 1;
    }
    LineReport Report;
    Report.refused = true;
    Report.fault = describeFault(std::move(Fault), Line.number);
    Batch.reports.push_back(std::move(Report));
    if (Settings.check || Settings.keepGoing)
      return Error::success();
    return createStringError(std::errc::invalid_argument, "stopped");
  };
  if (Error Stop = Lines.canonicalizeLines(Input, 1, 0, OnRecord, OnFault)) {
    consumeError(std::move(Stop));
    Batch.stopped = true;
    return;
  }
  if (Settings.check)
    ReportBlankLines(Batch.lines + 1);
}

LinePipeline::LinePipeline(const LineSettings &Settings, unsigned Threads)
    : settings(Settings) {
  unsigned Count = std::max(Threads, 1u);
  for (unsigned I = 0; I != Count; ++I)
    workers.push_back(std::make_unique<Worker>(settings));
  if (Count == 1)
    return;
  for (unsigned I = 0; I != Count; ++I)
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

void LinePipeline::work(Worker &W) {
  std::unique_lock<std::mutex> Guard(lock);
  while (true) {
    jobQueued.wait(Guard, [&] { return quit || !queue.empty(); });
    if (quit)
      return;
    Job *Next = queue.front();
    queue.pop_front();
    ++running;
    Guard.unlock();
    processBatch(Next->batch, W.lines, W.digester.get(), settings);
    Guard.lock();
    --running;
    Next->done = true;
    jobDone.notify_all();
  }
}

Expected<std::unique_ptr<LinePipeline::Job>>
LinePipeline::readBatch(sys::fs::file_t Input) {
  if (readFailure)
    return errorCodeToError(std::exchange(readFailure, {}));
  if (atEnd && carry.empty())
    return nullptr;
  // A job handed on before is used again, with the room of its strings:
  // fresh ones would cost a page fault every 4 KiB of every batch.
  std::unique_ptr<Job> Next;
  if (spare.empty()) {
    Next = std::make_unique<Job>();
  } else {
    Next = std::move(spare.back());
    spare.pop_back();
  }
  LineBatch &Batch = Next->batch;
  Batch.output.clear();
  Batch.reports.clear();
  Batch.lines = 0;
  Batch.stopped = false;
  Next->done = false;
  std::string &Text = Batch.input;
  Text.assign(carry);
  carry.clear();
  while (!atEnd) {
    size_t Old = Text.size();
    Text.resize(Old + ReadBytes);
    Expected<size_t> Read = sys::fs::readNativeFile(
        Input, MutableArrayRef<char>(&Text[Old], ReadBytes));
    if (!Read) {
      // The whole lines read before the failure are still handed on; the
      // failure comes with the next batch.
      Text.resize(Old);
      readFailure = errorToErrorCode(Read.takeError());
      atEnd = true;
      carry.clear();
      size_t Complete = StringRef(Text).rfind('\n') + 1;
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
    if (Text.size() >= BatchBytes &&
        StringRef(Text).drop_front(Old).contains('\n'))
      break;
  }
  if (!atEnd) {
    size_t Complete = StringRef(Text).rfind('\n') + 1;
    carry.assign(Text, Complete, std::string::npos);
    Text.resize(Complete);
  }
  if (Text.empty()) {
    spare.push_back(std::move(Next));
    return nullptr;
  }
  return Next;
}

bool LinePipeline::handOn(BatchHandler OnBatch) {
  std::unique_ptr<Job> Oldest = std::move(inFlight.front());
  inFlight.pop_front();
  if (!threads.empty()) {
    std::unique_lock<std::mutex> Guard(lock);
    jobDone.wait(Guard, [&] { return Oldest->done; });
  }
  LineBatch &Batch = Oldest->batch;
  for (LineReport &Report : Batch.reports)
    Report.fault.line += linesHandedOn;
  linesHandedOn += Batch.lines;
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
  inFlight.clear();
}

Expected<bool> LinePipeline::run(sys::fs::file_t Input, BatchHandler OnBatch) {
  carry.clear();
  atEnd = false;
  readFailure = {};
  linesHandedOn = 0;
  // Two batches a worker: one being canonicalized, one waiting.
  const size_t MostInFlight = threads.empty() ? 1 : 2 * threads.size();
  while (true) {
    Expected<std::unique_ptr<Job>> Next = readBatch(Input);
    if (!Next) {
      while (!inFlight.empty())
        if (!handOn(OnBatch)) {
          cancel();
          consumeError(Next.takeError());
          return false;
        }
      return Next.takeError();
    }
    bool Last = *Next == nullptr;
    if (!Last) {
      Job *Queued = Next->get();
      inFlight.push_back(std::move(*Next));
      if (threads.empty()) {
        Worker &W = *workers.front();
        processBatch(Queued->batch, W.lines, W.digester.get(), settings);
        Queued->done = true;
      } else {
        {
          std::lock_guard<std::mutex> Guard(lock);
          queue.push_back(Queued);
        }
        jobQueued.notify_one();
      }
    }
    while (!inFlight.empty() && (Last || inFlight.size() >= MostInFlight))
      if (!handOn(OnBatch)) {
        cancel();
        return false;
      }
    if (Last)
      return true;
  }
}
