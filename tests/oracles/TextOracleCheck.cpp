//===- tests/oracles/TextOracleCheck.cpp - Texts against node -------------===//
//
// Reads the records of random-texts.mjs from standard input: each text is
// read by the strict reader and canonicalized, and compared byte for byte
// with what JSON.parse and the npm package `canonicalize` made of it; where
// the record says the text must be refused, the reader must refuse it with
// an error that gives the position, for the reason the record gives where
// it knows one (a duplicate name, a lone surrogate, a number out of range,
// negative zero, bytes that are not UTF-8, too deep), and otherwise for one
// of the reader's own reasons. Each text accepted is replayed through
// CanonicalJsonBuilder too, token by token, which must give the same bytes.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"
#include "canonical_json/core/Faults.h"
#include "support/BuilderReplay.h"
#include "support/Limits.h"
#include "support/OracleRecords.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/raw_ostream.h"

using namespace llvm;
using namespace qxlower;

namespace {

/// A reason random-texts.mjs gives for a refusal, and the messages the
/// reader may refuse such a text with.
struct KnownReason {
  StringRef reason;
  ArrayRef<StringLiteral> messages;
};

const StringLiteral DuplicateName[] = {fault::DuplicateName};
const StringLiteral LoneSurrogate[] = {fault::LoneSurrogate};
const StringLiteral OutOfRange[] = {fault::NumberOutOfRange};
const StringLiteral NegativeZero[] = {fault::NegativeZero};
// The bytes may land inside an escape, which then is refused first.
const StringLiteral BadUtf8[] = {
    fault::Utf8LeadByte,    fault::Utf8Truncated, fault::Utf8ContinuationByte,
    fault::Utf8ScalarValue, fault::InvalidEscape, fault::InvalidUnicodeEscape,
    fault::LoneSurrogate};
const StringLiteral TooDeep[] = {fault::MaxDepth};

const KnownReason KnownReasons[] = {
    {"duplicate member name", DuplicateName},
    {"lone surrogate", LoneSurrogate},
    {"number out of range", OutOfRange},
    {"negative zero", NegativeZero},
    {"invalid UTF-8", BadUtf8},
    {"nested 1,000,000 deep", TooDeep},
};

/// The messages the reader may refuse a text with for \p Reason, the text
/// after "!refuse ": the reader's every message where the record does not
/// know why (JSON.parse refused it).
ArrayRef<StringLiteral> messagesFor(StringRef Reason) {
  for (const KnownReason &Known : KnownReasons)
    if (Reason == Known.reason)
      return Known.messages;
  return fault::ReaderFaults;
}

/// Whether \p Error, the text of a refusal, is the library's error of one
/// of \p Messages at a byte.
bool refusedFor(StringRef Error, ArrayRef<StringLiteral> Messages) {
  if (!Error.consume_front(bindingErrorPrefix))
    return false;
  size_t At = Error.rfind(" at byte ");
  return At != StringRef::npos &&
         llvm::is_contained(Messages, Error.take_front(At));
}

} // namespace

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
    StringRef Reason = Expected;
    if (Reason.consume_front("!refuse ")) {
      ++Refused;
      Matches = !Accepted && refusedFor(Ours, messagesFor(Reason));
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
