//===- canonicalize/InputReport.h - Lines about inputs ----------*- C++ -*-===//
//
/// \file
/// How quillex-canonicalize names its inputs and reports on them: an input's
/// name in messages and in digest lines, a refused text as compilers report
/// a fault in a file ("NAME:LINE:COLUMN: error: MESSAGE"), and the
/// command's own failures as LLVM's tools report theirs.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_INPUTREPORT_H
#define QXLOWER_CANONICALIZE_INPUTREPORT_H

#include "canonical_json/FaultKind.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qxlower {

/// The name of the input \p Path in messages: "<stdin>" for "-".
llvm::StringRef messageName(llvm::StringRef Path);

/// The digest line of the input \p Path whose digest is \p Hex, as
/// sha256sum prints it: "HEX  NAME", NAME "-" for standard input; a name
/// holding a backslash, an LF or a CR is written with them escaped ("\\",
/// "\n", "\r") and the line starts with a backslash, so that sha256sum -c
/// reads it back.
std::string digestLine(llvm::StringRef Hex, llvm::StringRef Path);

/// Where a refused text's fault is, and what it is: the library's message
/// without its "QXLOWER-BINDING-JSON: " prefix and without the position,
/// which the line gives in its own form.
struct InputFault {
  /// The line and column, from 1; 0 when the error gives no position.
  uint64_t line = 0;
  uint64_t column = 0;
  std::string message;
  /// The fault's kind, when the library's error tells it.
  std::optional<FaultKind> kind;
};

/// The position and message of \p Fault, an error of the library, which is
/// consumed. \p FirstLine is the line of the input where the text refused
/// starts (a record's line under --lines, else 1).
InputFault describeFault(llvm::Error Fault, uint64_t FirstLine = 1);

/// Writes "NAME:LINE:COLUMN: error: MESSAGE" (or "NAME: error: MESSAGE"
/// without a position) on standard error, "error:" coloured on a terminal.
void reportFault(llvm::StringRef Name, const InputFault &Fault);

/// Turns colour off for every line of the command, as the NO_COLOR
/// convention asks; --color still turns it on.
void setColourOff(bool Off);

/// Writes "NAME:LINE:COLUMN: note: MESSAGE" on standard error, after a
/// fault's line.
void reportNote(llvm::StringRef Name, const InputFault &Where,
                const llvm::Twine &Message);

/// Starts a line of the command's own failures, "quillex-canonicalize:
/// error: ", coloured when standard error is a terminal.
llvm::raw_ostream &commandError();

/// The offset of the first byte where \p Text and \p Canonical differ; the
/// shorter one's length when one is a prefix of the other.
size_t firstDifference(llvm::StringRef Text, llvm::StringRef Canonical);

/// Writes "quillex-canonicalize: WHAT is not canonical: WHY" on standard
/// error, the line of --check for a text that differs.
void reportDifference(const llvm::Twine &What, const llvm::Twine &Why);

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_INPUTREPORT_H
