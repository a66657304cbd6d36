//===- tests/fuzz/JsonLinesFuzzer.cpp - Fuzzing the JSON Lines reader -----===//
//
// The first byte of the input chooses the block size (1 to 128) and whether
// negative zero is allowed; the rest is JSON Lines, fed to
// JsonLinesCanonicalizer block by block under small limits, going on after
// every fault. The records it hands on must be, line for line, the canonical
// texts that a fresh single-text reader gives for each line, and its faults
// that reader's errors at the same positions, at the line's number and
// offset; the whole buffer at once must give the same.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"
#include "support/FuzzCheck.h"

#include "llvm/Support/raw_ostream.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;

static void check(bool Condition, const char *What) {
  if (Condition)
    return;
  errs() << "JSON Lines fuzzer: " << What << "\n";
  std::abort();
}

/// One record's line, and what became of it.
static std::string entry(uint64_t Number, uint64_t Offset, StringRef Result) {
  return std::to_string(Number) + "@" + std::to_string(Offset) + " " +
         Result.str();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  if (Size == 0)
    return 0;
  const size_t BlockSize = (Data[0] & 127) + 1;
  StrictJsonOptions Options;
  Options.allowNegativeZero = Data[0] & 128;
  StringRef Text(reinterpret_cast<const char *>(Data) + 1, Size - 1);
  const CanonicalJsonLimits Limits = testsupport::fuzzLimits();

  // What the single-text reader gives, line by line: a line ends at LF, a
  // CR before the LF is left out, a blank line is skipped.
  std::vector<std::string> Wanted;
  uint64_t Number = 1;
  for (size_t Start = 0; Start < Text.size(); ++Number) {
    size_t End = std::min(Text.find('\n', Start), Text.size());
    StringRef Line = Text.slice(Start, End);
    if (End != Text.size() && !Line.empty() && Line.back() == '\r')
      Line = Line.drop_back();
    if (Line.find_first_not_of(" \t\r") != StringRef::npos) {
      JsonTextCanonicalizer Fresh(Limits, Options);
      Expected<StringRef> Canonical = Fresh.canonicalize(Line);
      Wanted.push_back(entry(Number, Start,
                             Canonical ? Canonical->str()
                                       : toString(Canonical.takeError())));
    }
    Start = End + 1;
  }

  std::vector<std::string> Streamed;
  auto OnRecord = [&](const JsonLine &Line, StringRef Canonical) {
    check(Line.text.data() != nullptr || Line.text.empty(), "no line text");
    Streamed.push_back(entry(Line.number, Line.offset, Canonical));
    return Error::success();
  };
  auto OnFault = [&](const JsonLine &Line, Error Fault) {
    Streamed.push_back(
        entry(Line.number, Line.offset, toString(std::move(Fault))));
    return Error::success();
  };
  JsonLinesCanonicalizer Lines(Limits, Options);
  for (size_t At = 0; At < Text.size(); At += BlockSize)
    check(!Lines.feed(Text.substr(At, BlockSize), OnRecord, OnFault),
          "a fault stopped the stream");
  check(!Lines.finish(OnRecord, OnFault), "a fault stopped the stream");
  check(Streamed == Wanted,
        "the stream differs from the single-text reader line by line");

  std::vector<std::string> Whole = std::move(Streamed);
  Streamed.clear();
  JsonLinesCanonicalizer Once(Limits, Options);
  check(!Once.canonicalizeLines(Text, 1, 0, OnRecord, OnFault),
        "a fault stopped the buffer");
  check(Streamed == Whole, "the whole buffer differs from the stream");
  return 0;
}
