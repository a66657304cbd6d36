//===- canonical_json/core/CanonicalString.cpp - Strings and names --------===//

#include "canonical_json/CanonicalString.h"

#include "canonical_json/BindingError.h"
#include "canonical_json/core/CanonicalStringDetail.h"
#include "canonical_json/core/Faults.h"

#include "llvm/Support/Endian.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace llvm;
using namespace qxlower;

namespace {

/// The bytes that the canonical form spends on each byte of a string: 2 for
/// a short escape, 6 for `\u00xx`, 1 for a byte written raw.
constexpr std::array<uint8_t, 256> makeEscapedLengths() {
  std::array<uint8_t, 256> Lengths{};
  for (unsigned Byte = 0; Byte < 256; ++Byte)
    Lengths[Byte] = Byte < 0x20 ? 6 : 1;
  for (const qxlower::detail::ShortEscape &Escape :
       qxlower::detail::ShortEscapes)
    Lengths[static_cast<unsigned char>(Escape.byte)] = 2;
  return Lengths;
}

constexpr std::array<uint8_t, 256> EscapedLength = makeEscapedLengths();

} // namespace

/// The top bit of each byte of a word.
constexpr uint64_t HighBits = 0x8080808080808080;

/// The index of the lowest byte marked in \p Marks, which is not zero.
static unsigned lowestMarkedByte(uint64_t Marks) {
  unsigned Index = 0;
  for (; !(Marks & 0x80); Marks >>= 8)
    ++Index;
  return Index;
}

namespace {

/// Discards code units: decoding for validation only.
struct DiscardUnits {
  void operator()(uint16_t) const {}
  /// The bytes of a word that need decoding: the non-ASCII ones.
  static uint64_t specialBytes(uint64_t Word) { return Word & HighBits; }
};

/// Appends code units to a vector.
struct AppendUnits {
  Utf16Units &Units;
  void operator()(uint16_t Unit) const { Units.push_back(Unit); }
  static uint64_t specialBytes(uint64_t) { return HighBits; }
};

/// Counts the bytes that escapes add to the canonical form: only ASCII code
/// points are escaped, and their code unit is their byte.
struct CountEscapes {
  uint64_t &Extra;
  void operator()(uint16_t Unit) const {
    if (Unit < 0x80)
      Extra += EscapedLength[Unit] - 1;
  }
  /// The bytes of a word that need a look: non-ASCII or escaped ones.
  static uint64_t specialBytes(uint64_t Word) {
    return (Word & HighBits) | qxlower::detail::escapedByteMarks(Word);
  }
};

} // namespace

/// Decodes \p Text as strict UTF-8, handing every UTF-16 code unit to \p Sink
/// in order. Stops at the first fault and returns its message, with the
/// offset of the faulty sequence's first byte in \p FaultOffset; returns null
/// for valid text.
template <typename UnitSink>
static const char *decodeUtf8(StringRef Text, UnitSink Sink,
                              size_t &FaultOffset) {
  const unsigned char *Cursor = Text.bytes_begin();
  auto Fault = [&](StringLiteral Message) {
    FaultOffset = Cursor - Text.bytes_begin();
    return Message.data();
  };
  const unsigned char *End = Text.bytes_end();
  while (Cursor != End) {
    // Skip, eight bytes at a time, the bytes the sink has nothing to do
    // with, up to the first one it has.
    while (End - Cursor >= 8) {
      uint64_t Special =
          UnitSink::specialBytes(support::endian::read64le(Cursor));
      if (Special) {
        Cursor += lowestMarkedByte(Special);
        break;
      }
      Cursor += 8;
    }
    if (Cursor == End)
      break;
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
      return Fault(fault::Utf8LeadByte);
    }

    if (static_cast<size_t>(End - Cursor) < Length)
      return Fault(fault::Utf8Truncated);
    for (size_t I = 1; I < Length; ++I) {
      unsigned char Continuation = Cursor[I];
      if ((Continuation & 0xC0) != 0x80)
        return Fault(fault::Utf8ContinuationByte);
      CodePoint = (CodePoint << 6) | (Continuation & 0x3F);
    }
    if (CodePoint < Smallest || CodePoint > 0x10FFFF ||
        (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
      return Fault(fault::Utf8ScalarValue);

    if (CodePoint < 0x10000) {
      Sink(static_cast<uint16_t>(CodePoint));
    } else {
      Sink(static_cast<uint16_t>(0xD800 + ((CodePoint - 0x10000) >> 10)));
      Sink(static_cast<uint16_t>(0xDC00 + (CodePoint & 0x3FF)));
    }
    Cursor += Length;
  }
  return nullptr;
}

/// decodeUtf8, with its fault made the library's error.
template <typename UnitSink>
static Error decodeUtf8OrError(StringRef Text, UnitSink Sink) {
  size_t FaultOffset;
  if (const char *Fault = decodeUtf8(Text, Sink, FaultOffset))
    return makeBindingError(Fault);
  return Error::success();
}

Expected<Utf16Units> qxlower::decodeUtf8ToUtf16(StringRef Text) {
  Utf16Units Units;
  if (Error Err = decodeUtf8OrError(Text, AppendUnits{Units}))
    return Err;
  return Units;
}

StringRef qxlower::findUtf8Fault(StringRef Text, size_t &FaultOffset) {
  const char *Fault = decodeUtf8(Text, DiscardUnits(), FaultOffset);
  return Fault ? StringRef(Fault) : StringRef();
}

size_t qxlower::detail::canonicalByteLength(unsigned char Byte) {
  return EscapedLength[Byte];
}

const char *qxlower::detail::findEscapedByte(const char *Begin,
                                             const char *End) {
  for (; End - Begin >= 8; Begin += 8)
    if (uint64_t Marks =
            qxlower::detail::escapedByteMarks(support::endian::read64le(Begin)))
      return Begin + lowestMarkedByte(Marks);
  while (Begin != End && EscapedLength[static_cast<unsigned char>(*Begin)] == 1)
    ++Begin;
  return Begin;
}

const char *qxlower::detail::findSpecialByte(const char *Begin,
                                             const char *End) {
  for (; End - Begin >= 8; Begin += 8) {
    uint64_t Word = support::endian::read64le(Begin);
    if (uint64_t Marks =
            qxlower::detail::escapedByteMarks(Word) | (Word & HighBits))
      return Begin + lowestMarkedByte(Marks);
  }
  while (Begin != End && static_cast<unsigned char>(*Begin) < 0x80 &&
         EscapedLength[static_cast<unsigned char>(*Begin)] == 1)
    ++Begin;
  return Begin;
}

size_t qxlower::detail::writeEscape(unsigned char Byte, char Buffer[6]) {
  static constexpr char HexDigits[] = "0123456789abcdef";
  Buffer[0] = '\\';
  if (char Letter = ShortEscapeLetters[Byte]) {
    Buffer[1] = Letter;
    return 2;
  }
  Buffer[1] = 'u';
  Buffer[2] = '0';
  Buffer[3] = '0';
  Buffer[4] = HexDigits[Byte >> 4];
  Buffer[5] = HexDigits[Byte & 0xF];
  return 6;
}

template <typename UnitT>
qxlower::detail::EncodedCodePoints
qxlower::detail::encodeCodePoints(const UnitT *Points, size_t Count,
                                  char *Out) {
  EncodedCodePoints Encoded;
  char *Write = Out;
  uint64_t Extra = 0;
  bool Scalar = true;
  for (size_t I = 0; I < Count; ++I) {
    uint32_t Point = Points[I];
    if (sizeof(UnitT) == 2 && Point >= 0x800) {
      // A run of three-byte characters, as most of CJK text is: each is
      // written with one store, and the surrogates among them only marked.
      bool Surrogate = false;
      while (true) {
        Surrogate |= (Point & 0xF800) == 0xD800;
        support::endian::write32le(Write, 0x8080E0 | Point >> 12 |
                                              (Point << 2 & 0x3F00) |
                                              (Point << 16 & 0x3F0000));
        Write += 3;
        if (I + 1 == Count || Points[I + 1] < 0x800)
          break;
        Point = Points[++I];
      }
      Scalar &= !Surrogate;
      continue;
    }
    if (Point < 0x80) {
      // Only ASCII code points are escaped.
      *Write++ = char(Point);
      Extra += EscapedLength[Point] - 1;
    } else if (Point < 0x800) {
      support::endian::write16le(Write, uint16_t((0xC0 | (Point >> 6)) |
                                                 (0x80 | (Point & 0x3F)) << 8));
      Write += 2;
    } else if (sizeof(UnitT) == 2 || Point < 0x10000) {
      // Three bytes, stored as four: the fourth is room to spare.
      Scalar &= (Point & 0xF800) != 0xD800;
      support::endian::write32le(
          Write, (0xE0 | (Point >> 12)) | (0x80 | ((Point >> 6) & 0x3F)) << 8 |
                     (0x80 | (Point & 0x3F)) << 16);
      Write += 3;
    } else if (Point <= 0x10FFFF) {
      support::endian::write32le(
          Write, (0xF0 | (Point >> 18)) | (0x80 | ((Point >> 12) & 0x3F)) << 8 |
                     (0x80 | ((Point >> 6) & 0x3F)) << 16 |
                     (0x80 | (Point & 0x3F)) << 24);
      Write += 4;
    } else {
      Scalar = false;
    }
  }
  Encoded.size = size_t(Write - Out);
  Encoded.escapeBytes = Extra;
  Encoded.scalarValues = Scalar;
  return Encoded;
}

template qxlower::detail::EncodedCodePoints
qxlower::detail::encodeCodePoints(const uint8_t *, size_t, char *);
template qxlower::detail::EncodedCodePoints
qxlower::detail::encodeCodePoints(const uint16_t *, size_t, char *);
template qxlower::detail::EncodedCodePoints
qxlower::detail::encodeCodePoints(const uint32_t *, size_t, char *);

Expected<uint64_t> qxlower::canonicalStringLength(StringRef Text) {
  // One pass: decoding validates, and the code units count the escapes.
  uint64_t Extra = 0;
  if (Error Err = decodeUtf8OrError(Text, CountEscapes{Extra}))
    return Err;
  return 2 + Text.size() + Extra;
}

/// Validates \p Text, then writes its canonical form to \p Out.
template <typename Output>
static Error writeCheckedString(StringRef Text, Output &Out) {
  if (Error Err = decodeUtf8OrError(Text, DiscardUnits()))
    return Err;
  writeValidCanonicalString(Text, Out);
  return Error::success();
}

Error qxlower::writeCanonicalString(StringRef Text, raw_ostream &OS) {
  return writeCheckedString(Text, OS);
}

namespace {
/// Appends to a string what writeValidCanonicalString writes.
struct StringOutput {
  std::string &Text;
  void write(const char *Data, size_t Size) { Text.append(Data, Size); }
};
} // namespace

Error qxlower::appendCanonicalString(StringRef Text, std::string &Out) {
  StringOutput Output{Out};
  return writeCheckedString(Text, Output);
}

bool qxlower::compareMemberNameBytes(StringRef LHS, StringRef RHS) {
  // Find the first differing byte eight bytes at a time.
  size_t Common = std::min(LHS.size(), RHS.size());
  size_t At = 0;
  for (; At + 8 <= Common; At += 8) {
    uint64_t Difference = support::endian::read64le(LHS.data() + At) ^
                          support::endian::read64le(RHS.data() + At);
    if (Difference) {
      for (; (Difference & 0xFF) == 0; Difference >>= 8)
        ++At;
      break;
    }
  }
  while (At < Common && LHS[At] == RHS[At])
    ++At;
  if (At == Common)
    return LHS.size() < RHS.size();
  // Equal bytes before the mismatch end on the same character boundary in
  // both names, so the two bytes are leads of one length class, or two
  // continuation bytes. UTF-8 byte order is code point order; UTF-16 order
  // differs only where a code point above U+FFFF (lead 0xF0-0xF4, a
  // surrogate pair) meets one of U+E000-U+FFFF (lead 0xEE or 0xEF): the
  // surrogate sorts first.
  unsigned char Left = LHS[At], Right = RHS[At];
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
