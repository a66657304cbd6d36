//===- canonical_json/core/CanonicalStringDetail.h - Escapes ----*- C++ -*-===//
//
/// \file
/// The pieces of the canonical string form that both roads share and the
/// tests reach: the one table of short escapes (written by the writers, read
/// back by the reader), the plain-text tests and escape scans, the length
/// and text of one escape, and writeValidCanonicalString for text already
/// validated. A user of the library writes strings through
/// CanonicalString.h.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CORE_CANONICALSTRINGDETAIL_H
#define QXLOWER_CANONICAL_JSON_CORE_CANONICALSTRINGDETAIL_H

#include "canonical_json/CanonicalString.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Endian.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qxlower {

namespace detail {
/// Marks, with its top bit, each byte of \p Word (read little-endian) that
/// is below 0x20, '"' or '\\'. The lowest marked byte is always such a byte;
/// a borrow may also mark bytes above it.
inline uint64_t escapedByteMarks(uint64_t Word) {
  constexpr uint64_t Ones = 0x0101010101010101;
  constexpr uint64_t HighBits = Ones * 0x80;
  uint64_t Control = (Word - Ones * 0x20) & ~Word & HighBits;
  uint64_t Quote = Word ^ (Ones * 0x22);
  uint64_t Backslash = Word ^ (Ones * 0x5C);
  Quote = (Quote - Ones) & ~Quote & HighBits;
  Backslash = (Backslash - Ones) & ~Backslash & HighBits;
  return Control | Quote | Backslash;
}

/// Whether \p Text holds no byte the canonical form escapes, nor any byte
/// of \p Refused (a mask of top bits, or 0). Every length is tested a word
/// at a time: a text shorter than a word is read as pieces that may overlap,
/// padded with a plain byte.
inline bool holdsNoEscapeNor(llvm::StringRef Text, uint64_t Refused) {
  using namespace llvm::support::endian;
  const char *Begin = Text.data();
  size_t Size = Text.size();
  uint64_t Word;
  if (Size >= 8) {
    // Whole words, the last one overlapping the one before.
    const char *Last = Begin + Size - 8;
    for (; Begin < Last; Begin += 8) {
      Word = read64le(Begin);
      if (escapedByteMarks(Word) | (Word & Refused))
        return false;
    }
    Word = read64le(Last);
  } else if (Size >= 4) {
    Word = read32le(Begin) | uint64_t(read32le(Begin + Size - 4)) << 32;
  } else if (Size != 0) {
    // One to three bytes: the first, the middle and the last cover them.
    const auto *Bytes = reinterpret_cast<const unsigned char *>(Begin);
    constexpr uint64_t PlainPadding = 0x4141414141000000; // "AAAAA"
    Word = Bytes[0] | uint64_t(Bytes[Size / 2]) << 8 |
           uint64_t(Bytes[Size - 1]) << 16 | PlainPadding;
  } else {
    return true;
  }
  return !(escapedByteMarks(Word) | (Word & Refused));
}

/// The longest text that the inline tests below are meant for: the short
/// strings and names that most documents hold. Callers send longer ones to
/// the out-of-line scans.
constexpr size_t MaxInlineTestBytes = 64;

/// Whether \p Text, not yet validated, is ASCII without a byte the
/// canonical form escapes: then it is valid UTF-8, and its canonical form is
/// the text between quotes.
inline bool isPlainAscii(llvm::StringRef Text) {
  return holdsNoEscapeNor(Text, 0x8080808080808080);
}

/// Whether \p Text, already validated, holds no byte the canonical form
/// escapes: then its canonical form is the text between quotes.
inline bool needsNoEscape(llvm::StringRef Text) {
  return holdsNoEscapeNor(Text, 0);
}

/// A short escape: the byte, and the letter that follows the backslash.
struct ShortEscape {
  char byte;
  char letter;
};

/// The short escapes of the canonical form, the one table that the writers
/// write and the reader reads: every other byte below 0x20 is written
/// `\u00xx`, every other byte raw.
inline constexpr ShortEscape ShortEscapes[] = {
    {'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\f', 'f'},
    {'\r', 'r'}, {'"', '"'},  {'\\', '\\'}};

/// For each byte, the letter of its short escape, or 0.
inline constexpr std::array<char, 256> ShortEscapeLetters = [] {
  std::array<char, 256> Letters{};
  for (const ShortEscape &Escape : ShortEscapes)
    Letters[static_cast<unsigned char>(Escape.byte)] = Escape.letter;
  return Letters;
}();

/// For each letter after a backslash, the byte it stands for, or -1: the
/// short escapes, and `\/` for '/', which JSON allows and the canonical
/// form never writes.
inline constexpr std::array<int16_t, 256> EscapedBytes = [] {
  std::array<int16_t, 256> Bytes{};
  for (int16_t &Byte : Bytes)
    Byte = -1;
  for (const ShortEscape &Escape : ShortEscapes)
    Bytes[static_cast<unsigned char>(Escape.letter)] =
        static_cast<unsigned char>(Escape.byte);
  Bytes['/'] = '/';
  return Bytes;
}();

/// The first byte in [\p Begin, \p End) that the canonical form escapes
/// (below 0x20, '"' or '\\'), or \p End. Scans eight bytes at a time.
const char *findEscapedByte(const char *Begin, const char *End);

/// The first byte in [\p Begin, \p End) that findEscapedByte stops at, or
/// that is not ASCII, or \p End. Scans eight bytes at a time.
const char *findSpecialByte(const char *Begin, const char *End);

/// The bytes the canonical form spends on \p Byte of a string: 2 for a short
/// escape (`\n`), 6 for `\u00xx`, 1 for a byte written raw.
size_t canonicalByteLength(unsigned char Byte);

/// Writes the escape of \p Byte, a byte that findEscapedByte stops at, to
/// \p Buffer and returns its length: 2 (`\n`) or 6 (`\u000b`).
size_t writeEscape(unsigned char Byte, char Buffer[6]);

/// What encodeCodePoints wrote.
struct EncodedCodePoints {
  /// The bytes written.
  size_t size = 0;
  /// The bytes the canonical form adds to them for escapes.
  uint64_t escapeBytes = 0;
  /// Whether every code point was a Unicode scalar value: none a surrogate
  /// (nor above U+10FFFF).
  bool scalarValues = true;
};

/// The most UTF-8 bytes that one code point held in \p UnitT takes: 2 for
/// those up to U+00FF, 3 up to U+FFFF, else 4.
template <typename UnitT>
inline constexpr size_t MaxUtf8BytesPerUnit = sizeof(UnitT) == 1   ? 2
                                              : sizeof(UnitT) == 2 ? 3
                                                                   : 4;

/// Writes the UTF-8 form of the \p Count code points at \p Points to \p Out,
/// which has room for MaxUtf8BytesPerUnit bytes each and one byte more
/// (whose contents are then undefined), and counts the bytes
/// that its escapes add in the same pass: for a caller that holds a
/// string as code points (as a Python str does, in units of 1, 2 or 4
/// bytes). A surrogate code point, which is no scalar value, is written as
/// the three bytes its number gives, and clears scalarValues; a code point
/// above U+10FFFF writes nothing and clears it.
template <typename UnitT>
EncodedCodePoints encodeCodePoints(const UnitT *Points, size_t Count,
                                   char *Out);
} // namespace detail

/// Writes the canonical form of \p Text to \p Out, anything with a
/// `write(const char *, size_t)`, runs of unescaped bytes in one piece each.
/// \p Text must be valid UTF-8: nothing is checked, so this is for text that
/// canonicalStringLength or decodeUtf8ToUtf16 has accepted.
template <typename Output>
void writeValidCanonicalString(llvm::StringRef Text, Output &Out) {
  Out.write("\"", 1);
  const char *Run = Text.begin();
  const char *End = Text.end();
  for (const char *Byte = detail::findEscapedByte(Run, End); Byte != End;
       Byte = detail::findEscapedByte(Run, End)) {
    if (Byte != Run)
      Out.write(Run, Byte - Run);
    // Two lengths only, each written as a fixed-size piece.
    char Escape[6];
    if (detail::writeEscape(*Byte, Escape) == 2)
      Out.write(Escape, 2);
    else
      Out.write(Escape, 6);
    Run = Byte + 1;
  }
  // An empty run is never written: an empty StringRef may have no data at
  // all, and a copy from a null pointer is undefined even of no bytes.
  if (Run != End)
    Out.write(Run, End - Run);
  Out.write("\"", 1);
}

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_CANONICALSTRINGDETAIL_H
