//===- canonicalize/CanonicalizeCommand.h - The command's run ---*- C++ -*-===//
//
/// \file
/// The run of quillex-canonicalize: JSON texts, or JSON Lines, in; their
/// canonical text, their digests, a check that they are canonical already,
/// or the files rewritten in place, out.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_CANONICALIZECOMMAND_H
#define QXLOWER_CANONICALIZE_CANONICALIZECOMMAND_H

#include "canonicalize/Digest.h"

#include "canonical_json/CanonicalJsonLimits.h"
#include "canonical_json/StrictJsonOptions.h"

#include "llvm/Support/Error.h"

#include <string>
#include <vector>

namespace qxlower {

/// What a run does with its inputs.
enum class CommandMode {
  /// Writes their canonical text.
  Write,
  /// Writes the digest of their canonical text.
  Digest,
  /// Compares each with its canonical text, writing nothing.
  Check,
  /// Rewrites each file with its canonical text.
  InPlace,
  /// Reads a list of digests and names, and compares each file's digest of
  /// its canonical text with the one listed.
  Verify,
};

/// What --verify writes on standard output.
enum class VerifyOutput {
  /// "NAME: OK" or "NAME: FAILED..." for each file listed.
  Every,
  /// Only the lines of files that fail.
  Quiet,
  /// Nothing: the status alone tells.
  Status,
};

/// The options that choose the mode, as given.
struct ModeOptions {
  bool check = false;
  bool inPlace = false;
  bool digest = false;
  bool output = false;
  bool verify = false;
  bool lines = false;
};

/// The mode \p Options ask for, or why they do not go together.
llvm::Expected<CommandMode> chooseMode(const ModeOptions &Options);

/// What one run of the command is asked to do.
struct CanonicalizeRequest {
  /// The files to read, "-" for standard input; none means standard input.
  std::vector<std::string> inputPaths;
  /// What the run does.
  CommandMode mode = CommandMode::Write;
  /// Each line of an input is one JSON text (JSON Lines).
  bool lines = false;
  /// A folder given as input stands for its *.json files (*.jsonl and
  /// *.ndjson under lines), its folders' too, in name order.
  bool recursive = false;
  /// The digest of CommandMode::Digest; under Verify, the algorithm of
  /// every listed digest, or None for the one each digest's length tells.
  DigestKind digest = DigestKind::None;
  /// Under Verify, the list of digests to read ("-" for standard input),
  /// and what to write.
  std::string verifyPath;
  VerifyOutput verifyOutput = VerifyOutput::Every;
  /// Write the output to this file, complete or not at all ("" for
  /// standard output).
  std::string outputPath;
  /// Go on after a refused text or record.
  bool keepGoing = false;
  /// Under lines: write each refused record's line, as read, to this file
  /// ("" for none); a refused record then fails nothing.
  std::string rejectsPath;
  /// Under lines and Digest: each line is "HEX<TAB>CANONICAL".
  bool keyed = false;
  /// The name standard input goes by in error and digest lines ("" for
  /// "<stdin>" and "-").
  std::string label;
  /// Worker threads for --lines; 0 for one a core.
  unsigned threads = 0;
  StrictJsonOptions options;
  CanonicalJsonLimits limits;
};

/// Runs \p Request and returns the exit status.
///
/// Write and Digest: writes the canonical bytes of one input with no newline,
/// of several inputs each followed by LF, of JSON Lines each record
/// followed by LF; or one digest line an input ("HEX  NAME") or a record
/// ("HEX"). A refused text stops the run there, unless keepGoing: what came
/// before it is written, nothing of it or after it, status 1.
///
/// Check: writes nothing; one line for each input (or, under lines,
/// each line) that is not canonical; status 0 if all are, 1 if any is not,
/// 2 if any could not be read or is not I-JSON, as cmp reports trouble. A
/// text followed by one LF counts as canonical.
///
/// Verify: writes "NAME: OK", "NAME: FAILED", "NAME: FAILED open or
/// read" or "NAME: FAILED not I-JSON" for each file listed, and warnings
/// for malformed lines and failures at the end, as sha256sum -c does;
/// status 0 only if every file listed verifies.
///
/// A refused text is reported as "NAME:LINE:COLUMN: error: MESSAGE", the
/// command's own failures as "quillex-canonicalize: error: MESSAGE".
int runCanonicalizeCommand(const CanonicalizeRequest &Request);

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_CANONICALIZECOMMAND_H
