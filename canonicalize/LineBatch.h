//===- canonicalize/LineBatch.h - A batch of JSON Lines ---------*- C++ -*-===//
//
/// \file
/// The work on one batch of --lines: its records' canonical texts or
/// digests, its refused records and, under --check, its lines that are not
/// their records' canonical text. A BatchWork is one thread's, with its
/// reader and digests reused from batch to batch.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_LINEBATCH_H
#define QXLOWER_CANONICALIZE_LINEBATCH_H

#include "canonicalize/Digest.h"
#include "canonicalize/InputReport.h"

#include "canonical_json/CanonicalJsonLimits.h"
#include "canonical_json/JsonLines.h"
#include "canonical_json/StrictJsonOptions.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"

#include <cstdint>
#include <memory>
#include <string>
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
  /// With digest: each record's line is "HEX<TAB>CANONICAL".
  bool keyed = false;
  /// Keep each refused record's line, as read, for the rejects file.
  bool rejects = false;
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
  llvm::SmallVector<char, 0> output;
  llvm::StringRef outputText() const {
    return llvm::StringRef(output.data(), output.size());
  }
  /// With rejects: each refused record's line as read, followed by LF.
  std::string rejects;
  /// Lines are numbered from 1 within the batch until it is handed on;
  /// then from the start of the input.
  std::vector<LineReport> reports;
  /// The lines of the batch, the last one counted with or without its LF.
  uint64_t lines = 0;
  /// It stopped at its first refused record: output holds what came
  /// before it.
  bool stopped = false;

  /// Empties it for the next lines, keeping its room.
  void clear();
};

class RecordDigests;

/// One thread's work on batches: its reader and digests, kept from batch
/// to batch.
class BatchWork {
public:
  explicit BatchWork(const LineSettings &Settings);
  ~BatchWork();

  /// Canonicalizes the records of \p Batch's input into its output and
  /// reports.
  void run(LineBatch &Batch);

  /// Room for the bytes read to find where a batch's first line starts.
  llvm::SmallVector<char, 0> scratch;

private:
  LineSettings settings;
  JsonLinesCanonicalizer lines;
  std::unique_ptr<RecordDigests> digests;
};

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_LINEBATCH_H
