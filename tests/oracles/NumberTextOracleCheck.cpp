//===- tests/oracles/NumberTextOracleCheck.cpp - Number texts vs V8 -------===//
//
// Reads the records of number-texts.mjs from standard input: each number
// text is read by the strict reader on its fast path and on its reference
// path, alone (so that it ends the text) and inside an array, and must give
// V8's String(Number(text)), or be refused alike on both paths where the
// record says "!refuse".
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"
#include "canonical_json/text/ByteScan.h"
#include "support/Limits.h"
#include "support/OracleRecords.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/raw_ostream.h"

#include <string>

using namespace llvm;
using namespace qxlower;
using qxlower::detail::ReadPath;
using qxlower::detail::ScopedReadPath;

namespace {

/// The canonical text of \p Text on \p Path, or "!refuse: " and the error.
std::string readOn(ReadPath Path, StringRef Text) {
  ScopedReadPath Scope(Path);
  Expected<std::string> Result =
      canonicalizeJsonText(Text, testsupport::unlimitedLimits());
  if (!Result)
    return "!refuse: " + toString(Result.takeError());
  return *Result;
}

} // namespace

int main() {
  uint64_t Texts = 0, Mismatches = 0;
  auto Mismatch = [&](StringRef Text, StringRef Expected, StringRef Ours) {
    if (++Mismatches <= 20)
      errs() << "MISMATCH: " << Text << "\n  expected: " << Expected
             << "\n      ours: " << Ours << "\n";
  };
  std::string Header;
  bool Read = testsupport::forEachOracleRecord(Header, [&](StringRef Number,
                                                           StringRef Expected) {
    ++Texts;
    bool Refused = Expected == "!refuse";
    for (const std::string &Text : {Number.str(), "[" + Number.str() + "]"}) {
      std::string Wanted =
          Text == Number ? Expected.str() : "[" + Expected.str() + "]";
      std::string Fast = readOn(ReadPath::Fast, Text);
      std::string Reference = readOn(ReadPath::Reference, Text);
      if (Fast != Reference)
        Mismatch(Text, "the same on both paths: " + Reference, Fast);
      else if (Refused ? StringRef(Fast).take_front(9) != "!refuse: "
                       : Fast != Wanted)
        Mismatch(Text, Wanted, Fast);
    }
  });
  if (!Read) {
    errs() << "cannot read standard input\n";
    return 2;
  }
  outs() << "number text oracle: " << Header << ": " << Texts
         << " number texts read on both paths and compared with node's "
            "String(Number(text)), "
         << Mismatches << " mismatches\n";
  return Mismatches || Texts == 0 ? 1 : 0;
}
