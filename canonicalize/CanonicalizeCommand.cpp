//===- canonicalize/CanonicalizeCommand.cpp - quillex-canonicalize --------===//

#include "canonicalize/CanonicalizeCommand.h"

#include "canonical_json/StrictJsonReader.h"

#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>

using namespace llvm;
using namespace qxlower;

/// The name of the input in messages.
static StringRef inputName(const CanonicalizeRequest &Request) {
  return Request.inputPath == "-" ? StringRef("<stdin>")
                                  : StringRef(Request.inputPath);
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
  // Read as bytes: standard input too is switched to binary mode.
  ErrorOr<std::unique_ptr<MemoryBuffer>> Input = MemoryBuffer::getFileOrSTDIN(
      Request.inputPath, /*IsText=*/false, /*RequiresNullTerminator=*/false);
  if (!Input) {
    errs() << "quillex-canonicalize: cannot read " << inputName(Request) << ": "
           << Input.getError().message() << '\n';
    return 1;
  }
  StringRef Text = (*Input)->getBuffer();
  Expected<std::string> Canonical = canonicalizeJsonText(Text, Request.limits);
  if (!Canonical) {
    errs() << toString(Canonical.takeError()) << '\n';
    return 1;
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
    errs() << "quillex-canonicalize: cannot write standard output: "
           << Out.error().message() << '\n';
    Out.clear_error();
    return 1;
  }
  return 0;
}
