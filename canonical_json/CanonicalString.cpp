//===- canonical_json/CanonicalString.cpp - Strings and names -------------===//

#include "canonical_json/CanonicalString.h"

#include "canonical_json/BindingError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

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
    // Validation alone skips ASCII eight bytes at a time.
    if constexpr (std::is_same_v<UnitSink, DiscardUnits>) {
      for (uint64_t Word; End - Cursor >= 8; Cursor += 8) {
        std::memcpy(&Word, Cursor, sizeof(Word));
        if (Word & 0x8080808080808080)
          break;
      }
      if (Cursor == End)
        break;
    }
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

static void writeBytes(raw_ostream &OS, const char *Data, size_t Size) {
  OS.write(Data, Size);
}

static void writeBytes(std::string &Out, const char *Data, size_t Size) {
  Out.append(Data, Size);
}

/// Writes the canonical form of \p Text, which has decoded without error, to
/// \p Out: runs of bytes that need no escape in one piece each.
template <typename Output>
static void writeValidString(StringRef Text, Output &Out) {
  static constexpr char HexDigits[] = "0123456789abcdef";
  writeBytes(Out, "\"", 1);
  const char *RunStart = Text.begin();
  for (const char *Cursor = Text.begin(), *End = Text.end(); Cursor != End;
       ++Cursor) {
    unsigned char Byte = *Cursor;
    if (EscapedLength[Byte] == 1)
      continue;
    writeBytes(Out, RunStart, Cursor - RunStart);
    RunStart = Cursor + 1;
    char Escape[6] = {
        '\\', 0, '0', '0', HexDigits[Byte >> 4], HexDigits[Byte & 0xF]};
    switch (Byte) {
    case 0x08:
      Escape[1] = 'b';
      break;
    case 0x09:
      Escape[1] = 't';
      break;
    case 0x0A:
      Escape[1] = 'n';
      break;
    case 0x0C:
      Escape[1] = 'f';
      break;
    case 0x0D:
      Escape[1] = 'r';
      break;
    case 0x22:
    case 0x5C:
      Escape[1] = Byte;
      break;
    default:
      Escape[1] = 'u';
      break;
    }
    writeBytes(Out, Escape, EscapedLength[Byte]);
  }
  writeBytes(Out, RunStart, Text.end() - RunStart);
  writeBytes(Out, "\"", 1);
}

Error qxlower::writeCanonicalString(StringRef Text, raw_ostream &OS) {
  if (Error Err = decodeUtf8(Text, DiscardUnits()))
    return Err;
  writeValidString(Text, OS);
  return Error::success();
}

Error qxlower::appendCanonicalString(StringRef Text, std::string &Out) {
  if (Error Err = decodeUtf8(Text, DiscardUnits()))
    return Err;
  writeValidString(Text, Out);
  return Error::success();
}

bool qxlower::compareMemberNameBytes(StringRef LHS, StringRef RHS) {
  auto Mismatch = std::mismatch(LHS.bytes_begin(), LHS.bytes_end(),
                                RHS.bytes_begin(), RHS.bytes_end());
  if (Mismatch.first == LHS.bytes_end() || Mismatch.second == RHS.bytes_end())
    return LHS.size() < RHS.size();
  // Equal bytes before the mismatch end on the same character boundary in
  // both names, so the two bytes are leads of one length class, or two
  // continuation bytes. UTF-8 byte order is code point order; UTF-16 order
  // differs only where a code point above U+FFFF (lead 0xF0-0xF4, a
  // surrogate pair) meets one of U+E000-U+FFFF (lead 0xEE or 0xEF): the
  // surrogate sorts first.
  unsigned char Left = *Mismatch.first, Right = *Mismatch.second;
  auto IsHighBmpLead = [](unsigned char Byte) {
    return Byte == 0xEE || Byte == 0xEF;
  };
  if (Left >= 0xF0 && IsHighBmpLead(Right))
    return true;
  if (IsHighBmpLead(Left) && Right >= 0xF0)
    return false;
  return Left < Right;
}

bool qxlower::compareMemberNames(ArrayRef<uint16_t> LHS,
                                 ArrayRef<uint16_t> RHS) {
  return std::lexicographical_compare(LHS.begin(), LHS.end(), RHS.begin(),
                                      RHS.end());
}
