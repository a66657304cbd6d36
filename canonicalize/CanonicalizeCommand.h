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
};

/// The options that choose the mode, as given.
struct ModeOptions {
  bool check = false;
  bool inPlace = false;
  bool digest = false;
  bool output = false;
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
  /// The digest of CommandMode::Digest.
  DigestKind digest = DigestKind::None;
  /// Write the output to this file, complete or not at all ("" for
  /// standard output).
  std::string outputPath;
  /// Go on after a refused text or record.
  bool keepGoing = false;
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
/// A refused text is reported as "NAME:LINE:COLUMN: error: MESSAGE", the
/// command's own failures as "quillex-canonicalize: error: MESSAGE".
int runCanonicalizeCommand(const CanonicalizeRequest &Request);

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_CANONICALIZECOMMAND_H
