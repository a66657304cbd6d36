//===- canonical_json/text/JsonLines.cpp - JSON Lines canonicalized -------===//

#include "canonical_json/JsonLines.h"

using namespace llvm;
using namespace qxlower;

bool qxlower::isBlankJsonLine(StringRef Line) {
  for (char Byte : Line)
    if (Byte != ' ' && Byte != '\t' && Byte != '\r')
      return false;
  return true;
}

// The limits and options go to the one canonicalizer that reads every record, so its storage is
// reused from line to line.
JsonLinesCanonicalizer::JsonLinesCanonicalizer(
    const CanonicalJsonLimits &Limits, const StrictJsonOptions &Options)
    : records(Limits, Options) {}

// A record's fault goes to OnFault, and the walk continues unless that handler returns an error;
// an error from either handler ends it at once. Blank lines reach no handler but still count in
// number and offset.
Error JsonLinesCanonicalizer::canonicalizeLines(
    StringRef Lines, uint64_t FirstLine, uint64_t FirstOffset,
    RecordHandler OnRecord, FaultHandler OnFault, RoomHandler RoomFor) {
  JsonLine Line;
  Line.number = FirstLine;
  Line.offset = FirstOffset;
  size_t Start = 0;
  while (Start < Lines.size()) {
    size_t End = Lines.find('\n', Start);
    Line.endsWithLineFeed = End != StringRef::npos;
    if (!Line.endsWithLineFeed)
      End = Lines.size();
    Line.line = Lines.slice(Start, End);
    Line.text = Line.line;
    // A carriage return is dropped from text only before a line feed; line keeps it.
    if (Line.endsWithLineFeed)
      Line.text.consume_back("\r");
    if (!isBlankJsonLine(Line.text)) {
      Expected<StringRef> Canonical =
          RoomFor ? records.canonicalizeInto(Line.text, RoomFor(Line))
                  : records.canonicalize(Line.text);
      if (!Canonical) {
        if (Error Err = OnFault(Line, Canonical.takeError()))
          return Err;
      } else if (Error Err = OnRecord(Line, *Canonical)) {
        return Err;
      }
    }
    // The 1 is the line feed: for "{}\r\n[]", End is 3, so the second line starts 4 bytes on.
    Line.offset += End + 1 - Start;
    ++Line.number;
    Start = End + 1;
  }
  return Error::success();
}

Error JsonLinesCanonicalizer::consume(StringRef Lines, RecordHandler OnRecord,
                                      FaultHandler OnFault) {
  Error Err = canonicalizeLines(Lines, nextLine, nextOffset, OnRecord, OnFault);
  // Advanced by the whole of Lines even when a handler stopped early, so later blocks keep their
  // true positions.
  nextLine += Lines.count('\n');
  nextOffset += Lines.size();
  return Err;
}

Error JsonLinesCanonicalizer::feed(StringRef Block, RecordHandler OnRecord,
                                   FaultHandler OnFault) {
  if (!pending.empty()) {
    // The kept line ends in this block, or grows by all of it.
    size_t Newline = Block.find('\n');
    if (Newline == StringRef::npos) {
      pending.append(Block.data(), Block.size());
      return Error::success();
    }
    pending.append(Block.data(), Newline + 1);
    Block = Block.drop_front(Newline + 1);
    // Moved out first, as pending is refilled below while Line must stay alive for the handlers.
    std::string Line = std::move(pending);
    pending.clear();
    if (Error Err = consume(Line, OnRecord, OnFault))
      return Err;
  }
  // Without a line feed, rfind gives npos, and adding 1 wraps to 0: the whole block is kept. For
  // "a\nb" Complete is 2 and "b" is kept.
  size_t Complete = Block.rfind('\n') + 1;
  pending.assign(Block.data() + Complete, Block.size() - Complete);
  return consume(Block.take_front(Complete), OnRecord, OnFault);
}

// Reads the last line, which no line feed ended; with nothing pending, no handler is called.
Error JsonLinesCanonicalizer::finish(RecordHandler OnRecord,
                                     FaultHandler OnFault) {
  std::string Line = std::move(pending);
  pending.clear();
  return consume(Line, OnRecord, OnFault);
}
