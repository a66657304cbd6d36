//===- canonicalize/InputReport.cpp - Lines about inputs ------------------===//

#include "canonicalize/InputReport.h"

#include "canonical_json/FaultKind.h"
#include "canonical_json/StrictJsonError.h"

#include "llvm/Support/WithColor.h"

#include <algorithm>

using namespace llvm;
using namespace qxlower;

// Only the exact path "-" is renamed; digestLine does not go through here and so keeps "-" as the
// name.
StringRef qxlower::messageName(StringRef Path) {
  return Path == "-" ? StringRef("<stdin>") : Path;
}

std::string qxlower::digestLine(StringRef Hex, StringRef Path) {
  std::string Line;
  // The leading backslash depends on the whole name, so it is scanned before the digest is
  // written: a\b gives \HEX, two spaces, then a\\b.
  if (Path.find_first_of("\\\n\r") != StringRef::npos)
    Line += '\\';
  Line += Hex;
  Line += "  ";
  for (char C : Path) {
    if (C == '\\')
      Line += "\\\\";
    else if (C == '\n')
      Line += "\\n";
    else if (C == '\r')
      Line += "\\r";
    else
      Line += C;
  }
  Line += '\n';
  return Line;
}

InputFault qxlower::describeFault(Error Fault, uint64_t FirstLine) {
  InputFault Result;
  // Handlers are tried in order, so the one for ErrorInfoBase, which matches every error, must
  // come last. It leaves line at 0, which reportFault takes as no position.
  handleAllErrors(
      std::move(Fault),
      [&](const StrictJsonError &Error) {
        // A record holds no LF: its faults are on its own line.
        Result.line = FirstLine + Error.line() - 1;
        Result.column = Error.column();
        Result.message = Error.fault().str();
      },
      [&](const ErrorInfoBase &Error) { Result.message = faultText(Error); });
  return Result;
}

void qxlower::reportFault(StringRef Name, const InputFault &Fault) {
  std::string Where = Name.str();
  if (Fault.line != 0)
    Where +=
        ":" + std::to_string(Fault.line) + ":" + std::to_string(Fault.column);
  WithColor::error(errs(), Where) << Fault.message << '\n';
}

raw_ostream &qxlower::commandError() {
  return WithColor::error(errs(), "quillex-canonicalize");
}

size_t qxlower::firstDifference(StringRef Text, StringRef Canonical) {
  size_t Common = std::min(Text.size(), Canonical.size());
  // This form of std::mismatch does not check the second range's end, so the first is cut to the
  // shorter length: "ab" against "abc" gives 2.
  return std::mismatch(Text.begin(), Text.begin() + Common, Canonical.begin())
             .first -
         Text.begin();
}

// Unlike commandError, this writes no "error:" and no colour.
void qxlower::reportDifference(const Twine &What, const Twine &Why) {
  errs() << "quillex-canonicalize: " << What << " is not canonical: " << Why
         << '\n';
}
