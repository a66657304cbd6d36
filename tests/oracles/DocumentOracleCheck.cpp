//===- tests/oracles/DocumentOracleCheck.cpp - Documents against npm ------===//
//
// Reads the records of random-documents.mjs from standard input: each
// document is parsed with llvm::json::parse, canonicalized by
// canonicalizeJson and compared byte for byte with the text that the npm
// package `canonicalize` made of it.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"
#include "support/Limits.h"
#include "support/OracleRecords.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/JSON.h"
#include "llvm/Support/raw_ostream.h"

#include <limits>

using namespace llvm;
using namespace qxlower;

int main() {
  const CanonicalJsonLimits Limits = testsupport::unlimitedLimits();

  std::string Header;
  uint64_t Compared = 0, Mismatches = 0;
  auto Check = [&](StringRef Document, StringRef Canonical) {
    ++Compared;
    std::string Ours;
    if (Expected<json::Value> Tree = json::parse(Document)) {
      Expected<std::string> Text = canonicalizeJson(*Tree, Limits);
      Ours = Text ? *Text : toString(Text.takeError());
    } else {
      Ours = "json::parse: " + toString(Tree.takeError());
    }
    if (Ours == Canonical)
      return;
    if (++Mismatches <= 10)
      errs() << "MISMATCH for document: " << Document
             << "\n  canonicalize: " << Canonical
             << "\n          ours: " << Ours << "\n";
  };
  if (!testsupport::forEachOracleRecord(Header, Check)) {
    errs() << "cannot read standard input\n";
    return 2;
  }
  outs() << "document oracle: " << Header << ": " << Compared
         << " documents compared with npm canonicalize, " << Mismatches
         << " mismatches\n";
  return Mismatches || Compared == 0 ? 1 : 0;
}
