//===- tests/oracles/TextOracleCheck.cpp - Texts against node -------------===//
//
// Reads the records of random-texts.mjs from standard input: each text is
// read by the strict reader and canonicalized, and compared byte for byte
// with what JSON.parse and the npm package `canonicalize` made of it; where
// the record says the text must be refused, the reader must refuse it with
// an error that gives the position. Each text accepted is replayed through
// CanonicalJsonBuilder too, token by token, which must give the same bytes.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"
#include "support/BuilderReplay.h"
#include "support/Limits.h"
#include "support/OracleRecords.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/raw_ostream.h"

using namespace llvm;
using namespace qxlower;

int main() {
  // Deep enough for every valid text, far too shallow for the deep one.
  CanonicalJsonLimits Limits = testsupport::unlimitedLimits();
  Limits.maxDepth = 64;

  std::string Header;
  uint64_t Compared = 0, Refused = 0, Mismatches = 0;
  CanonicalJsonBuilder Builder(Limits);
  auto Check = [&](StringRef Text, StringRef Expected) {
    ++Compared;
    llvm::Expected<std::string> Canonical = canonicalizeJsonText(Text, Limits);
    // Tested once: testing an Expected again after its error is taken
    // would leave it unchecked.
    bool Accepted = bool(Canonical);
    std::string Ours = Accepted ? *Canonical : toString(Canonical.takeError());
    bool Matches;
    if (Expected.take_front(7) == "!refuse") {
      ++Refused;
      Matches = !Accepted &&
                StringRef(Ours).take_front(bindingErrorPrefix.size()) ==
                    bindingErrorPrefix &&
                StringRef(Ours).contains(" at byte ");
    } else {
      Matches = Accepted && Ours == Expected;
      // Numbers as their text and strings as UTF-8, or numbers as binary64
      // and strings as UTF-16, in turn.
      if (Matches) {
        Ours = testsupport::replay(Builder, Text,
                                   Compared % 2
                                       ? testsupport::Feed::Utf8AndText
                                       : testsupport::Feed::Utf16AndBinary64);
        Matches = Ours == Expected;
        if (!Matches)
          Ours = "(builder) " + Ours;
      }
    }
    if (Matches)
      return;
    if (++Mismatches <= 10)
      errs() << "MISMATCH for text: " << Text.take_front(300)
             << "\n  node: " << Expected.take_front(300)
             << "\n  ours: " << StringRef(Ours).take_front(300) << "\n";
  };
  if (!testsupport::forEachOracleRecord(Header, Check)) {
    errs() << "cannot read standard input\n";
    return 2;
  }
  outs() << "text oracle: " << Header << ": " << Compared
         << " texts compared with JSON.parse and npm canonicalize (" << Refused
         << " to be refused; the others through the builder too), "
         << Mismatches << " mismatches\n";
  return Mismatches || Compared == 0 ? 1 : 0;
}
