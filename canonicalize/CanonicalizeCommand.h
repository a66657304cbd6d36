//===- canonicalize/CanonicalizeCommand.h - The command's run ---*- C++ -*-===//
//
/// \file
/// The run of quillex-canonicalize: JSON text in, its canonical text out,
/// or, with --check, whether the text is canonical already.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_CANONICALIZECOMMAND_H
#define QXLOWER_CANONICALIZE_CANONICALIZECOMMAND_H

#include "canonical_json/CanonicalJsonLimits.h"

#include <string>

namespace qxlower {

/// What one run of the command is asked to do.
struct CanonicalizeRequest {
  /// The file to read, or "-" for standard input.
  std::string inputPath;
  /// Compare the input with its canonical form instead of writing it.
  bool check = false;
  CanonicalJsonLimits limits;
};

/// Reads the input and canonicalizes it. Without check: writes exactly the
/// canonical bytes to standard output (no newline) and returns 0. With
/// check: writes nothing and returns 0 if the input is its canonical form,
/// else one line on standard error with the offset of the first difference
/// and returns 1.
///
/// A failure is one line on standard error, with nothing on standard
/// output: the library's own line for a text it refuses, and
/// "quillex-canonicalize: error: <message>" (through llvm::WithColor) for
/// an unreadable input or a failed write. Its status is 1, or 2 with check,
/// as cmp reports trouble.
int runCanonicalizeCommand(const CanonicalizeRequest &Request);

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_CANONICALIZECOMMAND_H
