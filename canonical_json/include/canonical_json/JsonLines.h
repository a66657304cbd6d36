//===- canonical_json/JsonLines.h - JSON Lines canonicalized ----*- C++ -*-===//
//
/// \file
/// JsonLinesCanonicalizer: the canonical text of each record of JSON Lines,
/// from one buffer of lines or from a stream given block by block.
///
/// Each line is one JSON text, read by the strict reader exactly as
/// canonicalizeJsonText reads a text. A line ends at LF; a CR just before
/// the LF is not part of the record; a last line without LF counts. A line
/// of spaces, tabs and CRs only holds no record and is skipped, but counts
/// for the line numbers. Each record's canonical text, or its fault, is
/// handed to the caller in input order, with the line's number and offset
/// in the whole input; the fault is the reader's StrictJsonError, whose
/// column is the column in the line (a record's line is always 1).
///
/// Fed block by block, the canonicalizer holds at most the one line that a
/// block leaves unfinished: memory is bounded by the longest line plus the
/// reader's working memory for one record, which is reused from record to
/// record.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_JSONLINES_H
#define QXLOWER_CANONICAL_JSON_JSONLINES_H

#include "canonical_json/CanonicalJsonEmitter.h"
#include "canonical_json/JsonTextCanonicalizer.h"
#include "canonical_json/StrictJsonOptions.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <cstdint>
#include <string>

namespace qxlower {

/// A line of JSON Lines that holds a record.
struct JsonLine {
  /// The line's bytes without its LF (a CR before the LF kept).
  llvm::StringRef line;
  /// The record: the line without the CR before its LF.
  llvm::StringRef text;
  /// The line's number in the whole input, from 1.
  uint64_t number = 0;
  /// The offset of the line's first byte in the whole input, from 0.
  uint64_t offset = 0;
  /// Whether an LF ends the line: false only for a last line without one.
  bool endsWithLineFeed = true;
};

/// Whether \p Line holds no record: only spaces, tabs and CRs, or nothing.
bool isBlankJsonLine(llvm::StringRef Line);

/// Canonicalizes the records of JSON Lines. Not shared between threads:
/// give each thread its own.
///
/// A fault handed to the FaultHandler tells its position inside the record,
/// as canonicalizeJsonText tells it for the record's text alone: its line()
/// is 1, its column() and offset() count from the record's first byte. The
/// record's place in the input is the JsonLine's. A caller that reports
/// the fault where it is in the file takes:
///   - the line: JsonLine::number;
///   - the column: the fault's column(), since a record is one line;
///   - the byte offset: JsonLine::offset + the fault's offset().
class JsonLinesCanonicalizer {
public:
  /// Takes a record and its canonical text, which stays valid until the
  /// handler returns. An error stops the canonicalizer, which returns it.
  using RecordHandler =
      llvm::function_ref<llvm::Error(const JsonLine &, llvm::StringRef)>;
  /// Takes a record's fault, the StrictJsonError that canonicalizeJsonText
  /// gives for the record's line. Returning it stops the canonicalizer,
  /// which returns it; returning success goes on with the next line.
  using FaultHandler =
      llvm::function_ref<llvm::Error(const JsonLine &, llvm::Error)>;

  /// Gives, for a record about to be canonicalized, the room where its
  /// canonical text is best written, as JsonTextCanonicalizer::
  /// canonicalizeInto takes it: a text that fits there is written there,
  /// and the RecordHandler finds it there, so that a caller gathering
  /// the texts in one buffer need not copy them. Any other text is written
  /// where it would be without the handler.
  using RoomHandler =
      llvm::function_ref<llvm::MutableArrayRef<char>(const JsonLine &)>;

  JsonLinesCanonicalizer(const CanonicalJsonLimits &Limits,
                         const StrictJsonOptions &Options = {});

  /// Canonicalizes the lines of \p Lines, in order, the first being line
  /// \p FirstLine at offset \p FirstOffset of the whole input. Every line
  /// of \p Lines but the last ends with LF; the last may lack it, as the
  /// last line of an input may. Keeps no state from call to call.
  /// Where given, \p RoomFor says where each record's text is best written.
  llvm::Error canonicalizeLines(llvm::StringRef Lines, uint64_t FirstLine,
                                uint64_t FirstOffset, RecordHandler OnRecord,
                                FaultHandler OnFault,
                                RoomHandler RoomFor = nullptr);

  /// Takes the next \p Block of a stream: the lines it completes are
  /// canonicalized now, and the unfinished last one is kept.
  llvm::Error feed(llvm::StringRef Block, RecordHandler OnRecord,
                   FaultHandler OnFault);
  /// Ends the stream: canonicalizes the last line if it had no LF.
  llvm::Error finish(RecordHandler OnRecord, FaultHandler OnFault);

private:
  /// Canonicalizes the complete lines \p Lines at the stream's position
  /// and moves the position past them.
  llvm::Error consume(llvm::StringRef Lines, RecordHandler OnRecord,
                      FaultHandler OnFault);

  JsonTextCanonicalizer records;
  /// The stream's unfinished line, and where the next line starts.
  std::string pending;
  uint64_t nextLine = 1;
  uint64_t nextOffset = 0;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_JSONLINES_H
