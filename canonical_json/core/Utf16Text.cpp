//===- canonical_json/core/Utf16Text.cpp - UTF-16 and UTF-8 ---------------===//
//
// The conversions a unit or a character at a time, and the loops that give
// the platform's block code (X86/ or Generic/) what it can take: the block
// code stops where a block is beyond it (a surrogate, a four-byte
// character, the last few units or bytes), the code here takes that block,
// and the block code goes on after it.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/core/Utf16Text.h"
#include "canonical_json/platform/Processor.h"

#include <cstring>

using namespace qxlower;
using namespace qxlower::detail;

namespace {

/// Below this many units, utf16ToUtf8 takes no block code.
constexpr size_t ShortUnits = 64;

bool isHighSurrogate(uint32_t Unit) { return (Unit & 0xFC00) == 0xD800; }
bool isLowSurrogate(uint32_t Unit) { return (Unit & 0xFC00) == 0xDC00; }
bool isContinuation(unsigned char Byte) { return (Byte & 0xC0) == 0x80; }

/// Encodes the units from \p I on, while I is below \p Stop (a pair begun
/// before it is finished), into \p Out. Returns where it stopped.
size_t encodeUnits(const char16_t *Units, size_t Count, size_t I, size_t Stop,
                   char *&Out, bool &Lone) {
  char *O = Out;
  while (I < Stop) {
    // Four ASCII units at a time.
    if (Stop - I >= 4) {
      uint64_t Four;
      std::memcpy(&Four, Units + I, sizeof(Four));
      if ((Four & 0xFF80FF80FF80FF80ULL) == 0) {
        O[0] = char(Units[I]);
        O[1] = char(Units[I + 1]);
        O[2] = char(Units[I + 2]);
        O[3] = char(Units[I + 3]);
        O += 4;
        I += 4;
        continue;
      }
    }
    uint32_t Code = Units[I++];
    if (Code < 0x80) {
      *O++ = char(Code);
      continue;
    }
    if (Code < 0x800) {
      O[0] = char(0xC0 | (Code >> 6));
      O[1] = char(0x80 | (Code & 0x3F));
      O += 2;
      continue;
    }
    if (isHighSurrogate(Code) && I != Count && isLowSurrogate(Units[I])) {
      Code = 0x10000 + ((Code - 0xD800) << 10) + (Units[I++] - 0xDC00);
      O[0] = char(0xF0 | (Code >> 18));
      O[1] = char(0x80 | ((Code >> 12) & 0x3F));
      O[2] = char(0x80 | ((Code >> 6) & 0x3F));
      O[3] = char(0x80 | (Code & 0x3F));
      O += 4;
      continue;
    }
    if ((Code & 0xF800) == 0xD800)
      Lone = true;
    O[0] = char(0xE0 | (Code >> 12));
    O[1] = char(0x80 | ((Code >> 6) & 0x3F));
    O[2] = char(0x80 | (Code & 0x3F));
    O += 3;
  }
  Out = O;
  return I;
}

/// The length of the UTF-8 character that \p Lead begins: 1 for a byte
/// that begins none (in text that is not valid UTF-8).
size_t sequenceLength(unsigned char Lead) {
  if (Lead < 0xC0 || Lead >= 0xF8)
    return 1;
  return Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : 4;
}

/// Decodes the characters that begin from \p P on, while P is below
/// \p Stop, into \p Out, up to \p End; continuations at \p P belong to a
/// character before it and are passed. Returns where it stopped: \p Size
/// when the room or the text ran out.
template <typename Unit>
size_t decodeCharacters(const unsigned char *Bytes, size_t Size, size_t P,
                        size_t Stop, Unit *&Out, Unit *End) {
  while (P < Size && isContinuation(Bytes[P]))
    ++P;
  Unit *O = Out;
  while (P < Stop) {
    uint32_t Lead = Bytes[P];
    size_t Length = sequenceLength(Lead);
    size_t Needed = Length == 4 && sizeof(Unit) == 2 ? 2 : 1;
    if (Size - P < Length || size_t(End - O) < Needed) {
      P = Size;
      break;
    }
    uint32_t Code = Lead;
    if (Length == 2)
      Code = ((Lead & 0x1F) << 6) | (Bytes[P + 1] & 0x3F);
    else if (Length == 3)
      Code = ((Lead & 0x0F) << 12) | ((Bytes[P + 1] & 0x3F) << 6) |
             (Bytes[P + 2] & 0x3F);
    else if (Length == 4)
      Code = ((Lead & 0x07) << 18) | ((Bytes[P + 1] & 0x3F) << 12) |
             ((Bytes[P + 2] & 0x3F) << 6) | (Bytes[P + 3] & 0x3F);
    P += Length;
    if (Needed == 2) {
      Code -= 0x10000;
      O[0] = Unit(0xD800 + ((Code >> 10) & 0x3FF));
      O[1] = Unit(0xDC00 + (Code & 0x3FF));
      O += 2;
      continue;
    }
    *O++ = Unit(Code);
  }
  Out = O;
  return P;
}

} // namespace

#ifdef QXLOWER_HAS_X86_EXTENSIONS
#include "X86/Utf16Blocks.inc"
#else
#include "Generic/Utf16Blocks.inc"
#endif

size_t qxlower::detail::utf16ToUtf8(const char16_t *Units, size_t Count,
                                    char *Out, bool &Lone, TranscodePath Path) {
  char *O = Out;
  size_t I = 0;
  // A short string (a value's names and strings, mostly) goes straight to
  // the code a unit at a time, which costs less than the calls to the block
  // code would.
  if (Count >= ShortUnits && Path != TranscodePath::Scalar &&
      haveUtf16Blocks()) {
    for (;;) {
      I += encodeBlocks(Units + I, Count - I, O, Path, I != 0);
      if (Count - I < 16)
        break;
      // Eight units with a surrogate among them.
      I = encodeUnits(Units, Count, I, I + 8, O, Lone);
    }
  }
  encodeUnits(Units, Count, I, Count, O, Lone);
  return O - Out;
}

size_t qxlower::detail::asciiPrefixLength(const char *Text, size_t Size,
                                          TranscodePath Path) {
  const unsigned char *Bytes = reinterpret_cast<const unsigned char *>(Text);
  size_t P = 0;
  if (Path != TranscodePath::Scalar && haveUtf16Blocks())
    P = asciiBlocks(Bytes, Size);
  while (P != Size && Bytes[P] < 0x80)
    ++P;
  return P;
}

Utf16Size qxlower::detail::measureUtf16(const char *Text, size_t Size,
                                        TranscodePath Path) {
  const unsigned char *Bytes = reinterpret_cast<const unsigned char *>(Text);
  size_t Continuations = 0, FourByteLeads = 0;
  unsigned char Largest = 0;
  size_t P = 0;
  if (Path != TranscodePath::Scalar && haveUtf16Blocks())
    P = measureBlocks(Bytes, Size, Continuations, FourByteLeads, Largest);
  for (; P != Size; ++P) {
    unsigned char Byte = Bytes[P];
    Continuations += isContinuation(Byte);
    FourByteLeads += Byte >= 0xF0;
    Largest = Byte > Largest ? Byte : Largest;
  }
  Utf16Size Measure;
  Measure.units = Size - Continuations + FourByteLeads;
  // C4 begins U+0100.
  Measure.latin1 = Largest < 0xC4;
  return Measure;
}

bool qxlower::detail::isLatin1Text(const char *Text, size_t Size,
                                   TranscodePath Path) {
  const unsigned char *Bytes = reinterpret_cast<const unsigned char *>(Text);
  unsigned char Largest = 0;
  size_t P = 0;
  if (Path != TranscodePath::Scalar && haveUtf16Blocks())
    P = largestBlocks(Bytes, Size, Largest);
  for (; P != Size; ++P)
    Largest = Bytes[P] > Largest ? Bytes[P] : Largest;
  return Largest < 0xC4;
}

size_t qxlower::detail::utf8ToUtf16(const char *Text, size_t Size,
                                    char16_t *Out, size_t Room,
                                    TranscodePath Path) {
  const unsigned char *Bytes = reinterpret_cast<const unsigned char *>(Text);
  char16_t *O = Out, *End = Out + Room;
  size_t P = 0;
  if (Path != TranscodePath::Scalar && haveUtf16Blocks()) {
    for (;;) {
      P = decodeBlocks(Bytes, Size, P, O, End, Path);
      if (Size - P < 16 || End - O < 16)
        break;
      // Eight bytes with a four-byte character beginning among them.
      P = decodeCharacters(Bytes, Size, P, P + 8, O, End);
    }
  }
  decodeCharacters(Bytes, Size, P, Size, O, End);
  return O - Out;
}

size_t qxlower::detail::utf8ToLatin1(const char *Text, size_t Size, char *Out,
                                     size_t Room, TranscodePath Path) {
  const unsigned char *Bytes = reinterpret_cast<const unsigned char *>(Text);
  unsigned char *O = reinterpret_cast<unsigned char *>(Out);
  unsigned char *End = O + Room;
  size_t P = 0;
  if (Path != TranscodePath::Scalar && haveUtf16Blocks())
    P = decodeLatin1Blocks(Bytes, Size, O, End);
  decodeCharacters(Bytes, Size, P, Size, O, End);
  return O - reinterpret_cast<unsigned char *>(Out);
}

size_t qxlower::detail::latin1ToUtf8(const char *Latin1, size_t Count,
                                     char *Out, TranscodePath Path) {
  const unsigned char *Bytes = reinterpret_cast<const unsigned char *>(Latin1);
  unsigned char *O = reinterpret_cast<unsigned char *>(Out);
  size_t P = 0;
  if (Path != TranscodePath::Scalar && haveUtf16Blocks())
    P = encodeLatin1Blocks(Bytes, Count, O);
  for (; P != Count; ++P) {
    unsigned char Byte = Bytes[P];
    if (Byte < 0x80) {
      *O++ = Byte;
      continue;
    }
    O[0] = static_cast<unsigned char>(0xC0 | (Byte >> 6));
    O[1] = static_cast<unsigned char>(0x80 | (Byte & 0x3F));
    O += 2;
  }
  return O - reinterpret_cast<unsigned char *>(Out);
}
