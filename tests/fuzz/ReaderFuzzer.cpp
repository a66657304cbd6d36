//===- tests/fuzz/ReaderFuzzer.cpp - Fuzzing the strict reader ------------===//
//
// On raw bytes: a text the strict reader refuses is refused with a prefixed
// message of the reader's faults that gives the position; a text it accepts
// canonicalizes, and the canonical text reads and canonicalizes again to
// itself: a fixed point. The reader's reference code (ReadPath::Reference)
// reads every text too, and must give the same bytes, or the same error at the
// same byte, as its block scans and fast number conversion. Where LLVM's parser
// and the reader both accept a text that holds no number, they read the same
// tree.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"
#include "canonical_json/core/Faults.h"
#include "canonical_json/text/ByteScan.h"

#include "support/FuzzCheck.h"

#include "llvm/Support/JSON.h"

#include <cstdint>

using namespace llvm;
using namespace qxlower;

static void check(bool Condition, const char *What) {
  testsupport::fuzzCheck("reader fuzzer", Condition, What);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  StringRef Text(reinterpret_cast<const char *>(Data), Size);
  const CanonicalJsonLimits Limits = testsupport::fuzzLimits();
  Expected<std::string> Canonical = canonicalizeJsonText(Text, Limits);
  Expected<std::string> OnReference = [&] {
    qxlower::detail::ScopedReadPath Reference(
        qxlower::detail::ReadPath::Reference);
    return canonicalizeJsonText(Text, Limits);
  }();
  check(bool(Canonical) == bool(OnReference),
        "the reference path and the fast one accept different texts");
  if (!Canonical) {
    std::string Message = toString(Canonical.takeError());
    check(Message == toString(OnReference.takeError()),
          "the reference path and the fast one refuse with different errors");
    // An output limit refused without a position would come from the
    // emitter after the reader had accepted the text: the two counts differ.
    check(testsupport::isPositionedFaultMessage(Message, fault::ReaderFaults),
          "an error outside the vocabulary, without position, or prefixed "
          "twice");
    return 0;
  }
  check(*Canonical == *OnReference,
        "the reference path and the fast one write different bytes");
  check(Canonical->size() <= Limits.maxOutputBytes, "output limit not kept");

  Expected<std::string> Again = canonicalizeJsonText(*Canonical, Limits);
  check(bool(Again), "canonical text is refused");
  check(*Again == *Canonical, "canonical text is not a fixed point");

  // LLVM's parser reads numbers differently (integers as integers, some
  // beyond 64 bits clamped) and joins escaped surrogate pairs wrongly;
  // without numbers and such escapes, the trees must agree.
  if (Text.find_first_of("0123456789") == StringRef::npos &&
      !Text.contains_insensitive("\\ud")) {
    Expected<json::Value> Ours = parseStrictJson(Text, Limits);
    Expected<json::Value> Theirs = json::parse(Text);
    check(bool(Ours), "a text accepted once is refused");
    if (Theirs)
      check(*Ours == *Theirs, "the reader and LLVM's parser read apart");
    else
      consumeError(Theirs.takeError());
  }
  return 0;
}
