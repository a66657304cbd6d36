//===- canonicalize/LineBatch.cpp - A batch of JSON Lines -----------------===//

#include "canonicalize/LineBatch.h"

#include <cstring>

using namespace llvm;
using namespace qxlower;

/// Writes the digest line of each record, in order: "HEX", or, keyed,
/// "HEX<TAB>CANONICAL". Where the digester takes two digests at once, a
/// record waits for the next: unkeyed, its canonical text is copied aside;
/// keyed, its line is written at once with room left for its digest, which
/// is filled in when the pair is taken.
class qxlower::RecordDigests {
public:
  RecordDigests(DigestKind Kind, bool Keyed) : digester(Kind), keyed(Keyed) {}

  /// Writes the line of \p Canonical to \p Out, or the lines of the record
  /// waiting and of this one, or only this one's line without its digest.
  /// \p Out is the same string from a record left waiting to the next call.
  void add(StringRef Canonical, std::string &Out) {
    if (!digester.takesPairs())
      return writeLine(Canonical, Out);
    if (keyed)
      return addKeyedPair(Canonical, Out);
    if (!waits) {
      waiting.assign(Canonical.data(), Canonical.size());
      waits = true;
      return;
    }
    waits = false;
    digester.appendHexPair(waiting, Canonical, '\n', Out);
    Out.push_back('\n');
  }

  /// Writes the line, or the digest, of the record left waiting, if any,
  /// to \p Out.
  void finish(std::string &Out) {
    if (!waits)
      return;
    waits = false;
    if (!keyed)
      return writeLine(waiting, Out);
    hex.clear();
    digester.appendHex(waitingRecord(Out), hex);
    std::memcpy(&Out[waitingLine], hex.data(), hex.size());
  }

private:
  void writeLine(StringRef Canonical, std::string &Out) {
    digester.appendHex(Canonical, Out);
    if (keyed) {
      Out.push_back('\t');
      Out.append(Canonical.data(), Canonical.size());
    }
    Out.push_back('\n');
  }

  /// Appends the keyed line of \p Canonical: room for its digest, a tab,
  /// the record, an LF.
  void appendKeyedLine(StringRef Canonical, std::string &Out) {
    Out.append(digester.hexLength() + 1, '\t');
    Out.append(Canonical.data(), Canonical.size());
    Out.push_back('\n');
  }

  /// The canonical text of the record waiting, within its line in \p Out.
  StringRef waitingRecord(const std::string &Out) const {
    return StringRef(Out.data() + waitingLine + digester.hexLength() + 1,
                     waitingSize);
  }

  void addKeyedPair(StringRef Canonical, std::string &Out) {
    if (!waits) {
      waitingLine = Out.size();
      waitingSize = Canonical.size();
      appendKeyedLine(Canonical, Out);
      waits = true;
      return;
    }
    waits = false;
    // "HEX1\tHEX2": the first goes into the waiting line's room.
    hex.clear();
    digester.appendHexPair(waitingRecord(Out), Canonical, '\t', hex);
    size_t Digits = digester.hexLength();
    std::memcpy(&Out[waitingLine], hex.data(), Digits);
    size_t Line = Out.size();
    appendKeyedLine(Canonical, Out);
    std::memcpy(&Out[Line], hex.data() + Digits + 1, Digits);
  }

  Digester digester;
  bool keyed;
  bool waits = false;
  /// Unkeyed: the canonical text of the record waiting.
  std::string waiting;
  /// Keyed: where the waiting record's line starts in the output, and the
  /// size of its canonical text.
  size_t waitingLine = 0;
  size_t waitingSize = 0;
  /// The hex digests just taken.
  std::string hex;
};

void LineBatch::clear() {
  output.clear();
  rejects.clear();
  reports.clear();
  lines = 0;
  stopped = false;
}

BatchWork::BatchWork(const LineSettings &Settings)
    : settings(Settings), lines(Settings.limits, Settings.options) {
  if (Settings.digest != DigestKind::None)
    digests = std::make_unique<RecordDigests>(Settings.digest, Settings.keyed);
}

BatchWork::~BatchWork() = default;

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

void BatchWork::run(LineBatch &Batch) {
  RecordDigests *Digests = digests.get();
  const LineSettings &Settings = settings;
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
    if (Settings.rejects) {
      Batch.rejects.append(Line.line.data(), Line.line.size());
      Batch.rejects.push_back('\n');
    }
    if (Settings.check || Settings.keepGoing)
      return Error::success();
    return createStringError(std::errc::invalid_argument, "stopped");
  };
  Error Stop = lines.canonicalizeLines(Input, 1, 0, OnRecord, OnFault);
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
