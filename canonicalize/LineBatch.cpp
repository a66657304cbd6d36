//===- canonicalize/LineBatch.cpp - A batch of JSON Lines -----------------===//

#include "canonicalize/LineBatch.h"

#include <cstring>

using namespace llvm;
using namespace qxlower;

/// Makes room in \p Out for a line of \p Skip bytes, then a text of about
/// \p Bytes, then an LF, and gives the room for the text, which it may
/// overrun: whatever room is left before the LF.
static MutableArrayRef<char> roomAfter(SmallVectorImpl<char> &Out, size_t Skip,
                                       size_t Bytes) {
  size_t Text = Out.size() + Skip;
  if (Out.capacity() < Text + Bytes + 1)
    Out.reserve(Text + Bytes + 1);
  return MutableArrayRef<char>(Out.data() + Text, Out.capacity() - Text - 1);
}

/// Appends a line of \p Skip bytes left for the caller, then \p Canonical,
/// then an LF, to \p Out. \p Canonical is copied unless it was written in
/// its place already, into the room roomAfter gave.
static void appendLine(SmallVectorImpl<char> &Out, size_t Skip,
                       StringRef Canonical) {
  size_t Text = Out.size() + Skip;
  bool InPlace = Canonical.data() == Out.data() + Text;
  Out.resize_for_overwrite(Text + Canonical.size() + 1);
  if (!InPlace)
    std::memcpy(Out.data() + Text, Canonical.data(), Canonical.size());
  Out.back() = '\n';
}

/// Writes the digest line of each record, in order: "HEX", or, keyed,
/// "HEX<TAB>CANONICAL". Where the digester takes two digests at once, a
/// record waits for the next: unkeyed, its canonical text is copied aside;
/// keyed, its line is written at once with room left for its digest, which
/// is filled in when the pair is taken.
class qxlower::RecordDigests {
public:
  RecordDigests(DigestKind Kind, bool Keyed)
      : digester(Kind), keyed(Keyed), digits(digester.hexLength()) {}

  /// Keyed: room for the canonical text of a record of \p TextBytes in its
  /// line, for the next add().
  MutableArrayRef<char> roomFor(size_t TextBytes, SmallVectorImpl<char> &Out) {
    return roomAfter(Out, digits + 1, TextBytes);
  }

  /// Writes the line of \p Canonical to \p Out, or the lines of the record
  /// waiting and of this one, or only this one's line without its digest.
  /// \p Out is the same buffer from a record left waiting to the next call.
  void add(StringRef Canonical, SmallVectorImpl<char> &Out) {
    if (keyed)
      return addKeyed(Canonical, Out);
    if (!digester.takesPairs())
      return writeDigestLine(Canonical, Out);
    if (!waits) {
      waiting.assign(Canonical.data(), Canonical.size());
      waits = true;
      return;
    }
    waits = false;
    size_t Line = Out.size();
    Out.resize_for_overwrite(Line + 2 * (digits + 1));
    digester.writeHexPair(waiting, Canonical, &Out[Line],
                          &Out[Line + digits + 1]);
    Out[Line + digits] = '\n';
    Out.back() = '\n';
  }

  /// Writes the line, or the digest, of the record left waiting, if any,
  /// to \p Out.
  void finish(SmallVectorImpl<char> &Out) {
    if (!waits)
      return;
    waits = false;
    if (!keyed)
      return writeDigestLine(waiting, Out);
    digester.writeHex(recordAt(Out, waitingLine, waitingSize),
                      &Out[waitingLine]);
  }

private:
  void writeDigestLine(StringRef Canonical, SmallVectorImpl<char> &Out) {
    size_t Line = Out.size();
    Out.resize_for_overwrite(Line + digits + 1);
    digester.writeHex(Canonical, &Out[Line]);
    Out.back() = '\n';
  }

  /// Appends the keyed line of \p Canonical: room for its digest, a tab,
  /// the record, an LF; gives where the line starts.
  size_t appendKeyedLine(StringRef Canonical, SmallVectorImpl<char> &Out) {
    size_t Line = Out.size();
    appendLine(Out, digits + 1, Canonical);
    Out[Line + digits] = '\t';
    return Line;
  }

  /// The canonical text of \p Size bytes of the keyed line at \p Line.
  StringRef recordAt(const SmallVectorImpl<char> &Out, size_t Line,
                     size_t Size) const {
    return StringRef(Out.data() + Line + digits + 1, Size);
  }

  void addKeyed(StringRef Canonical, SmallVectorImpl<char> &Out) {
    size_t Size = Canonical.size();
    size_t Line = appendKeyedLine(Canonical, Out);
    if (!digester.takesPairs())
      return digester.writeHex(recordAt(Out, Line, Size), &Out[Line]);
    if (!waits) {
      waitingLine = Line;
      waitingSize = Size;
      waits = true;
      return;
    }
    waits = false;
    digester.writeHexPair(recordAt(Out, waitingLine, waitingSize),
                          recordAt(Out, Line, Size), &Out[waitingLine],
                          &Out[Line]);
  }

  Digester digester;
  bool keyed;
  size_t digits;
  bool waits = false;
  /// Unkeyed: the canonical text of the record waiting.
  std::string waiting;
  /// Keyed: where the waiting record's line starts in the output, and the
  /// size of its canonical text.
  size_t waitingLine = 0;
  size_t waitingSize = 0;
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
    appendLine(Batch.output, 0, Canonical);
    return Error::success();
  };
  // Where a record's canonical text goes into the output whole, it is
  // written there in its place.
  auto RoomFor = [&](const JsonLine &Line) {
    if (Digests)
      return Digests->roomFor(Line.text.size(), Batch.output);
    return roomAfter(Batch.output, 0, Line.text.size());
  };
  bool WritesText = !Settings.check && (!Digests || Settings.keyed);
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
  Error Stop = lines.canonicalizeLines(
      Input, 1, 0, OnRecord, OnFault,
      WritesText ? JsonLinesCanonicalizer::RoomHandler(RoomFor) : nullptr);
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
