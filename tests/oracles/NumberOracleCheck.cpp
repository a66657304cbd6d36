//===- tests/oracles/NumberOracleCheck.cpp - Numbers against V8 -----------===//
//
// Reads the lines of number-values.mjs from standard input and checks that
// canonicalizeNumber, and canonicalizeJson on integers held in a tree, give
// the text that V8 gives: the same for every finite value but negative zero,
// which is refused like NaN and the infinities.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"
#include "support/Limits.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/bit.h"
#include "llvm/Support/JSON.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

#include <cmath>
#include <limits>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

/// The text of a call's result: the value, or its error message.
std::string resultText(Expected<std::string> Result) {
  // The error branch must consume the error through toString, since an Expected destroyed with its
  // error unhandled aborts in LLVM builds that check for it.
  if (!Result)
    return toString(Result.takeError());
  return *Result;
}

// Holds the counts and a batch of finite doubles. pendingTree and pendingText grow together: the
// text is an opening bracket and the expected texts joined by commas, so after 1 and 2.5 it is
// "[1,2.5", and flushTree adds the closing bracket.
struct Checker {
  uint64_t doubles = 0, integers = 0, mismatches = 0;
  json::Array pendingTree;
  std::string pendingText = "[";

  void mismatch(StringRef Line, StringRef Ours) {
    // Every mismatch counts towards the exit status, but only the first 20 are printed.
    if (++mismatches <= 20)
      errs() << "MISMATCH: " << Line << "\n      ours: " << Ours << "\n";
  }

  void checkDouble(StringRef Line, StringRef Bits, StringRef Text) {
    uint64_t Pattern;
    // getAsInteger returns true on failure. The field holds the bits of the double in hexadecimal:
    // 3ff0000000000000 gives 1.0.
    if (Bits.getAsInteger(16, Pattern))
      return mismatch(Line, "<unreadable line>");
    double Value = bit_cast<double>(Pattern);
    ++doubles;

    std::string Expected = Text.str();
    // Negative zero compares equal to 0, so only the sign bit tells it apart.
    bool NegativeZero = Value == 0 && std::signbit(Value);
    // JavaScript gives "0", "NaN" or "Infinity" for these values, so the line's text gives way to
    // the refusal expected here.
    if (NegativeZero)
      Expected = "QXLOWER-BINDING-JSON: negative zero cannot be canonicalized";
    else if (!std::isfinite(Value))
      Expected =
          "QXLOWER-BINDING-JSON: non-finite number cannot be canonicalized";
    std::string Ours = resultText(canonicalizeNumber(Value));
    if (Ours != Expected)
      return mismatch(Line, Ours);
    // The measuring pass counts the same text, or refuses the same value,
    // without writing it.
    llvm::Expected<uint64_t> Length = canonicalNumberLength(Value);
    std::string Measured =
        Length ? std::to_string(*Length) : toString(Length.takeError());
    // A refusal must be the same message from both calls; otherwise the measured length must be
    // the size of the text, so "2.5" must measure as "3".
    if (Measured != (StringRef(Ours).take_front(bindingErrorPrefix.size()) ==
                             bindingErrorPrefix
                         ? Ours
                         : std::to_string(Ours.size())))
      return mismatch(Line, "measured: " + Measured);

    // Inside a tree these values are refused with another message than alone. They must not join
    // the batch, where one of them would make the whole tree fail.
    if (NegativeZero || !std::isfinite(Value)) {
      std::string InTree =
          resultText(canonicalizeJson(json::Array{Value}, unlimitedLimits()));
      if (InTree !=
          "QXLOWER-BINDING-JSON: constructed number is not canonical I-JSON")
        mismatch(Line, InTree);
      return;
    }
    // Finite values also go through whole trees, a thousand at a time.
    if (pendingTree.size())
      pendingText += ',';
    pendingText += Expected;
    pendingTree.push_back(Value);
    if (pendingTree.size() == 1000)
      flushTree();
  }

  void flushTree() {
    pendingText += ']';
    std::string Ours = resultText(canonicalizeJson(
        json::Value(std::move(pendingTree)), unlimitedLimits()));
    // A failure here counts as one mismatch for the whole batch and does not tell which value
    // caused it.
    if (Ours != pendingText)
      mismatch("<a tree of the last values>", Ours);
    // The array was moved from, so it is replaced before the next batch starts.
    pendingTree = json::Array();
    pendingText = "[";
  }

  void checkInteger(StringRef Line, char Kind, StringRef Digits,
                    StringRef Text) {
    json::Value Held = nullptr;
    // The two kinds are parsed into different types because neither covers the other: -1 fits only
    // int64_t, 18446744073709551615 only uint64_t.
    if (Kind == 'i') {
      int64_t Value;
      if (Digits.getAsInteger(10, Value))
        return mismatch(Line, "<unreadable line>");
      Held = Value;
    } else {
      uint64_t Value;
      if (Digits.getAsInteger(10, Value))
        return mismatch(Line, "<unreadable line>");
      Held = Value;
    }
    ++integers;
    std::string Ours = resultText(
        canonicalizeJson(json::Array{std::move(Held)}, unlimitedLimits()));
    if (Ours != ("[" + Text + "]").str())
      mismatch(Line, Ours);
  }
};

} // namespace

int main() {
  ErrorOr<std::unique_ptr<MemoryBuffer>> Input = MemoryBuffer::getSTDIN();
  if (!Input) {
    errs() << "cannot read standard input\n";
    return 2;
  }
  StringRef Rest = (*Input)->getBuffer();
  // Seed and the fields are views into the input buffer, so Input must outlive the final report.
  StringRef Seed = "?";
  Checker Check;
  while (!Rest.empty()) {
    StringRef Line;
    std::tie(Line, Rest) = Rest.split('\n');
    if (Line.empty())
      continue;
    SmallVector<StringRef, 3> Fields;
    Line.split(Fields, ' ');
    // A line that isn't empty splits into at least one field, so Fields[0] exists. Empty fields
    // are kept, so a doubled space changes the count and the line is reported as unreadable.
    if (Fields[0] == "seed" && Fields.size() == 2)
      Seed = Fields[1];
    else if (Fields[0] == "d" && Fields.size() == 3)
      Check.checkDouble(Line, Fields[1], Fields[2]);
    else if ((Fields[0] == "i" || Fields[0] == "u") && Fields.size() == 3)
      Check.checkInteger(Line, Fields[0][0], Fields[1], Fields[2]);
    else
      Check.mismatch(Line, "<unreadable line>");
  }
  // Checks the last batch, which is still short of 1000 values.
  if (Check.pendingTree.size())
    Check.flushTree();

  outs() << "number oracle: seed " << Seed << ": " << Check.doubles
         << " binary64 values and " << Check.integers
         << " 64-bit integers compared with node's String(x), "
         << Check.mismatches << " mismatches\n";
  // Only a note: a short run with a seed line does not change the exit status.
  if (Check.doubles < 1000000 && Seed != "?")
    errs() << "note: fewer than 1,000,000 values compared\n";
  // A run that compared no doubles fails too, so empty input cannot pass, nor can integers alone.
  return Check.mismatches || Check.doubles == 0 ? 1 : 0;
}
