//===- canonicalize/CanonicalizeCommand.cpp - quillex-canonicalize --------===//

#include "canonicalize/CanonicalizeCommand.h"

#include "canonical_json/StrictJsonReader.h"

#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/WithColor.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>

using namespace llvm;
using namespace qxlower;

/// The name of the input in messages.
static StringRef inputName(const CanonicalizeRequest &Request) {
  return Request.inputPath == "-" ? StringRef("<stdin>")
                                  : StringRef(Request.inputPath);
}

/// Starts a line of the command's own failures: "quillex-canonicalize:
/// error: ", coloured when standard error is a terminal.
static raw_ostream &error() {
  return WithColor::error(errs(), "quillex-canonicalize");
}

/// The offset of the first byte where \p Left and \p Right differ; the
/// shorter one's length when one is a prefix of the other.
static size_t firstDifference(StringRef Left, StringRef Right) {
  auto Mismatch = std::mismatch(
      Left.begin(), Left.begin() + std::min(Left.size(), Right.size()),
      Right.begin());
  return Mismatch.first - Left.begin();
}

int qxlower::runCanonicalizeCommand(const CanonicalizeRequest &Request) {
  // With --check, as for cmp: 1 means "different", so trouble is 2.
  const int TroubleStatus = Request.check ? 2 : 1;
  // Read as bytes: standard input too is switched to binary mode.
  ErrorOr<std::unique_ptr<MemoryBuffer>> Input = MemoryBuffer::getFileOrSTDIN(
      Request.inputPath, /*IsText=*/false, /*RequiresNullTerminator=*/false);
  if (!Input) {
    error() << "cannot read " << inputName(Request) << ": "
            << Input.getError().message() << '\n';
    return TroubleStatus;
  }
  StringRef Text = (*Input)->getBuffer();
  Expected<std::string> Canonical = canonicalizeJsonText(Text, Request.limits);
  if (!Canonical) {
    // The library's line as it stands: it names its own component.
    errs() << toString(Canonical.takeError()) << '\n';
    return TroubleStatus;
  }

  if (Request.check) {
    if (Text == *Canonical)
      return 0;
    errs() << "quillex-canonicalize: " << inputName(Request)
           << " is not canonical: first difference at byte "
           << firstDifference(Text, *Canonical) << '\n';
    return 1;
  }

  raw_fd_ostream &Out = outs();
  Out << *Canonical;
  Out.flush();
  if (Out.has_error()) {
    error() << "cannot write standard output: " << Out.error().message()
            << '\n';
    Out.clear_error();
    return 1;
  }
  return 0;
}
