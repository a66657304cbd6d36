//===- tests/fuzz/StringFuzzer.cpp - Fuzzing the string routines ----------===//
//
// On raw bytes: a string is accepted exactly when llvm::json::isUTF8 accepts
// it; canonicalStringLength equals what writeCanonicalString writes; the
// written form reads back, through llvm::json::parse, as the same string;
// and member names order from their bytes as from their UTF-16 code units.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"

#include "support/FuzzCheck.h"

#include "llvm/Support/JSON.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdint>

using namespace llvm;
using namespace qxlower;

static void check(bool Condition, const char *What) {
  testsupport::fuzzCheck("string fuzzer", Condition, What);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  StringRef Text(reinterpret_cast<const char *>(Data), Size);
  Expected<Utf16Units> Units = decodeUtf8ToUtf16(Text);
  Expected<uint64_t> Length = canonicalStringLength(Text);
  std::string Written;
  raw_string_ostream OS(Written);
  Error WriteError = writeCanonicalString(Text, OS);
  std::string Appended = "x";
  Error AppendError = appendCanonicalString(Text, Appended);

  check(bool(Units) == json::isUTF8(Text), "decoding disagrees with isUTF8");
  if (!Units) {
    std::string Message = toString(Units.takeError());
    check(!Length && toString(Length.takeError()) == Message,
          "length error differs");
    check(WriteError && toString(std::move(WriteError)) == Message,
          "write error differs");
    check(AppendError && toString(std::move(AppendError)) == Message,
          "append error differs");
    check(Written.empty() && Appended == "x", "output after an error");
    return 0;
  }
  check(Length && !WriteError && !AppendError, "a valid string refused");
  check(*Length == Written.size(), "length differs from the written form");
  check(Appended == "x" + Written, "appended form differs");

  Expected<json::Value> Reread = json::parse(Written);
  check(bool(Reread), "written form does not parse");
  auto String = Reread->getAsString();
  check(String && *String == Text, "written form reads back differently");

  // The bytes up to the first 0xFF and those after it: two names.
  StringRef Left, Right;
  std::tie(Left, Right) = Text.split('\xFF');
  Expected<Utf16Units> LeftUnits = decodeUtf8ToUtf16(Left);
  Expected<Utf16Units> RightUnits = decodeUtf8ToUtf16(Right);
  if (LeftUnits && RightUnits)
    check(compareMemberNameBytes(Left, Right) ==
              compareMemberNames(*LeftUnits, *RightUnits),
          "byte order of names differs from UTF-16 order");
  consumeError(LeftUnits.takeError());
  consumeError(RightUnits.takeError());
  return 0;
}
