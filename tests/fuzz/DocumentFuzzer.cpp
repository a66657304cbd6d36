//===- tests/fuzz/DocumentFuzzer.cpp - Fuzzing whole documents ------------===//
//
// Parses the input with llvm::json::parse and canonicalizes it under small
// limits. Success: the text fits the output limit, was allocated to its
// exact length, is its own canonical text by the text path, reads back as
// the same values, and canonicalizes to itself.
// Failure: exactly one prefixed message of the tree road's faults.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"
#include "canonical_json/core/Faults.h"

#include "support/FuzzCheck.h"
#include "support/Limits.h"

#include "llvm/Config/llvm-config.h"
#include "llvm/Support/JSON.h"

#include <cmath>
#include <cstdint>

using namespace llvm;
using namespace qxlower;

static void check(bool Condition, const char *What) {
  testsupport::fuzzCheck("document fuzzer", Condition, What);
}

/// Whether two trees hold the same values, numbers compared as binary64.
static bool sameValue(const json::Value &LHS, const json::Value &RHS) {
  if (LHS.kind() != RHS.kind())
    return false;
  switch (LHS.kind()) {
  case json::Value::Number:
    return *LHS.getAsNumber() == *RHS.getAsNumber();
  case json::Value::Array: {
    const json::Array &Left = *LHS.getAsArray(), &Right = *RHS.getAsArray();
    if (Left.size() != Right.size())
      return false;
    for (size_t I = 0; I < Left.size(); ++I)
      if (!sameValue(Left[I], Right[I]))
        return false;
    return true;
  }
  case json::Value::Object: {
    const json::Object &Left = *LHS.getAsObject(), &Right = *RHS.getAsObject();
    if (Left.size() != Right.size())
      return false;
    for (const auto &Member : Left) {
      const json::Value *Other = Right.get(Member.first);
      if (!Other || !sameValue(Member.second, *Other))
        return false;
    }
    return true;
  }
  default:
    return LHS == RHS;
  }
}

/// Whether the tree holds a number that LLVM 14's parser cannot read back
/// from its canonical text (an integer of 2^63 or more, written without an
/// exponent, which that parser reads as 2^63 - 1).
static bool hasNumberBeyondOlderParser(const json::Value &Value) {
#if LLVM_VERSION_MAJOR < 19
  if (auto Number = Value.getAsNumber())
    return std::fabs(*Number) >= 9223372036854775808.0 &&
           std::fabs(*Number) < 1e21;
  if (const json::Array *Array = Value.getAsArray()) {
    for (const json::Value &Element : *Array)
      if (hasNumberBeyondOlderParser(Element))
        return true;
  } else if (const json::Object *Object = Value.getAsObject()) {
    for (const auto &Member : *Object)
      if (hasNumberBeyondOlderParser(Member.second))
        return true;
  }
#endif
  return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  Expected<json::Value> Tree =
      json::parse(StringRef(reinterpret_cast<const char *>(Data), Size));
  if (!Tree) {
    consumeError(Tree.takeError());
    return 0;
  }
  const CanonicalJsonLimits Limits = testsupport::fuzzLimits();
  Expected<std::string> Text = canonicalizeJson(*Tree, Limits);
  if (!Text) {
    check(testsupport::isFaultMessage(toString(Text.takeError()),
                                      fault::TreeFaults),
          "an error outside the vocabulary, or prefixed twice");
    return 0;
  }
  check(Text->size() <= Limits.maxOutputBytes, "output limit not kept");
  // libstdc++ reserves at least 30 bytes once past its inline 15; beyond
  // that a reservation is exact, and any reallocation would have doubled it.
  check(Text->size() < 30 || Text->capacity() == Text->size(),
        "output not allocated to its exact length");
  // The text path reads the text into its own document and sorts each
  // object's members there, with neither the tree's recorded entries nor
  // its reuse of a shape's order: the tree's canonical text must come back
  // unchanged. (Both sort by the same keys; the string fuzzer and the
  // document oracle check those.)
  Expected<std::string> FromText =
      canonicalizeJsonText(*Text, testsupport::unlimitedLimits());
  check(FromText && *FromText == *Text,
        "the text path canonicalizes the canonical text differently");

  if (hasNumberBeyondOlderParser(*Tree))
    return 0;
  Expected<json::Value> Reread = json::parse(*Text);
  check(bool(Reread), "canonical text does not parse");
  check(sameValue(*Tree, *Reread), "canonical text reads back differently");
  Expected<std::string> Again = canonicalizeJson(*Reread, Limits);
  check(Again && *Again == *Text, "canonical text is not a fixed point");
  return 0;
}
