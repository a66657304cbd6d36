//===- canonical_json/CanonicalString.cpp - Strings and names -------------===//

#include "canonical_json/CanonicalString.h"

#include "canonical_json/BindingError.h"

#include <algorithm>
#include <array>

using namespace llvm;
using namespace qxlower;

namespace {

/// The bytes that the canonical form spends on each byte of a string: 2 for
/// a short escape, 6 for `\u00xx`, 1 for a byte written raw.
constexpr std::array<uint8_t, 256> makeEscapedLengths() {
  std::array<uint8_t, 256> Lengths{};
  for (unsigned Byte = 0; Byte < 256; ++Byte)
    Lengths[Byte] = Byte < 0x20 ? 6 : 1;
  for (unsigned Byte : {0x08, 0x09, 0x0A, 0x0C, 0x0D, 0x22, 0x5C})
    Lengths[Byte] = 2;
  return Lengths;
}

constexpr std::array<uint8_t, 256> EscapedLength = makeEscapedLengths();

/// Discards code units: decoding for validation only.
struct DiscardUnits {
  void operator()(uint16_t) const {}
};

/// Appends code units to a vector.
struct AppendUnits {
  Utf16Units &Units;
  void operator()(uint16_t Unit) const { Units.push_back(Unit); }
};

} // namespace

/// Decodes \p Text as strict UTF-8, handing every UTF-16 code unit to \p Sink
/// in order. Stops at the first fault.
template <typename UnitSink>
static Error decodeUtf8(StringRef Text, UnitSink Sink) {
  const unsigned char *Cursor = Text.bytes_begin();
  const unsigned char *End = Text.bytes_end();
  while (Cursor != End) {
    unsigned char Lead = *Cursor;
    if (Lead < 0x80) {
      Sink(Lead);
      ++Cursor;
      continue;
    }

    size_t Length;
    uint32_t CodePoint;
    uint32_t Smallest;
    if ((Lead & 0xE0) == 0xC0) {
      Length = 2;
      CodePoint = Lead & 0x1F;
      Smallest = 0x80;
    } else if ((Lead & 0xF0) == 0xE0) {
      Length = 3;
      CodePoint = Lead & 0x0F;
      Smallest = 0x800;
    } else if ((Lead & 0xF8) == 0xF0) {
      Length = 4;
      CodePoint = Lead & 0x07;
      Smallest = 0x10000;
    } else {
      return makeBindingError("invalid UTF-8 lead byte");
    }

    if (static_cast<size_t>(End - Cursor) < Length)
      return makeBindingError("truncated UTF-8 sequence");
    for (size_t I = 1; I < Length; ++I) {
      unsigned char Continuation = Cursor[I];
      if ((Continuation & 0xC0) != 0x80)
        return makeBindingError("invalid UTF-8 continuation byte");
      CodePoint = (CodePoint << 6) | (Continuation & 0x3F);
    }
    if (CodePoint < Smallest || CodePoint > 0x10FFFF ||
        (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
      return makeBindingError("invalid Unicode scalar value");

    if (CodePoint < 0x10000) {
      Sink(static_cast<uint16_t>(CodePoint));
    } else {
      Sink(static_cast<uint16_t>(0xD800 + ((CodePoint - 0x10000) >> 10)));
      Sink(static_cast<uint16_t>(0xDC00 + (CodePoint & 0x3FF)));
    }
    Cursor += Length;
  }
  return Error::success();
}

Expected<Utf16Units> qxlower::decodeUtf8ToUtf16(StringRef Text) {
  Utf16Units Units;
  if (Error Err = decodeUtf8(Text, AppendUnits{Units}))
    return Err;
  return Units;
}

Expected<uint64_t> qxlower::canonicalStringLength(StringRef Text) {
  if (Error Err = decodeUtf8(Text, DiscardUnits()))
    return Err;
  uint64_t Length = 2;
  for (unsigned char Byte : Text.bytes())
    Length += EscapedLength[Byte];
  return Length;
}

Error qxlower::writeCanonicalString(StringRef Text, raw_ostream &OS) {
  if (Error Err = decodeUtf8(Text, DiscardUnits()))
    return Err;

  static constexpr char HexDigits[] = "0123456789abcdef";
  OS << '"';
  const char *RunStart = Text.begin();
  for (const char *Cursor = Text.begin(), *End = Text.end(); Cursor != End;
       ++Cursor) {
    unsigned char Byte = *Cursor;
    if (EscapedLength[Byte] == 1)
      continue;
    OS.write(RunStart, Cursor - RunStart);
    RunStart = Cursor + 1;
    switch (Byte) {
    case 0x08:
      OS.write("\\b", 2);
      break;
    case 0x09:
      OS.write("\\t", 2);
      break;
    case 0x0A:
      OS.write("\\n", 2);
      break;
    case 0x0C:
      OS.write("\\f", 2);
      break;
    case 0x0D:
      OS.write("\\r", 2);
      break;
    case 0x22:
      OS.write("\\\"", 2);
      break;
    case 0x5C:
      OS.write("\\\\", 2);
      break;
    default: {
      const char Escape[6] = {
          '\\', 'u', '0', '0', HexDigits[Byte >> 4], HexDigits[Byte & 0xF]};
      OS.write(Escape, sizeof(Escape));
      break;
    }
    }
  }
  OS.write(RunStart, Text.end() - RunStart);
  OS << '"';
  return Error::success();
}

bool qxlower::compareMemberNames(ArrayRef<uint16_t> LHS,
                                 ArrayRef<uint16_t> RHS) {
  return std::lexicographical_compare(LHS.begin(), LHS.end(), RHS.begin(),
                                      RHS.end());
}
