//===- canonical_json/core/Utf16Text.h - UTF-16 and UTF-8 -------*- C++ -*-===//
//
/// \file
/// Text between UTF-16, as JavaScript, Java and Windows keep strings, and
/// UTF-8, as the library reads and writes it, for the bindings:
///
///   - utf16ToUtf8: UTF-16 units to UTF-8, a lone surrogate written as its
///     own three bytes (as WTF-8 does), which the strict reader refuses at
///     that byte, so that a caller's refusal names the place;
///   - measureUtf16: how many UTF-16 units a UTF-8 text makes, and whether
///     each of its characters fits one byte (Latin-1);
///   - utf8ToUtf16 and utf8ToLatin1: valid UTF-8 to either;
///   - latin1ToUtf8: Latin-1, as JavaScript engines keep narrow strings, to
///     UTF-8.
///
/// Each runs sixteen units or bytes a step where the processor has AVX2
/// (utf16ToUtf8 and utf8ToUtf16 32 with AVX-512, outside Windows),
/// eight or sixteen with SSSE3 alone (an x86-64 build asks once which it
/// has), and a unit or a character at a time elsewhere; a TranscodePath
/// asks for the narrower code everywhere, for the tests that hold each
/// against the others.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CORE_UTF16TEXT_H
#define QXLOWER_CANONICAL_JSON_CORE_UTF16TEXT_H

#include <cstddef>
#include <cstdint>

namespace qxlower {
namespace detail {

/// The code a conversion runs: Blocks, the widest the processor has;
/// MidBlocks, the 32-byte blocks at most (AVX2); NarrowBlocks, the 16-byte
/// blocks alone (SSSE3); Scalar, one unit or character at a time.
enum class TranscodePath : uint8_t { Blocks, MidBlocks, NarrowBlocks, Scalar };

/// Writes the UTF-8 of the \p Count UTF-16 units \p Units into \p Out, which
/// has room for three bytes a unit, and returns the number of bytes
/// written; below 64 units it takes the scalar code on every path. A
/// surrogate pair is one four-byte character; a lone surrogate is written
/// as its own three bytes (ED A0 80 to ED BF BF) and sets \p Lone, which is
/// left as it is otherwise.
size_t utf16ToUtf8(const char16_t *Units, size_t Count, char *Out, bool &Lone,
                   TranscodePath Path = TranscodePath::Blocks);

/// The number of ASCII bytes that begin the \p Size bytes \p Bytes.
size_t asciiPrefixLength(const char *Bytes, size_t Size,
                         TranscodePath Path = TranscodePath::Blocks);

/// What a UTF-8 text makes in UTF-16.
struct Utf16Size {
  /// Its UTF-16 units: one a character, two beyond U+FFFF.
  size_t units = 0;
  /// Whether every character is U+00FF or below, one byte in Latin-1.
  bool latin1 = true;
};

/// The UTF-16 size of the valid UTF-8 text \p Bytes of \p Size bytes.
Utf16Size measureUtf16(const char *Bytes, size_t Size,
                       TranscodePath Path = TranscodePath::Blocks);

/// Whether every character of the valid UTF-8 text \p Bytes of \p Size
/// bytes is U+00FF or below: measureUtf16's latin1 alone, sooner.
bool isLatin1Text(const char *Bytes, size_t Size,
                  TranscodePath Path = TranscodePath::Blocks);

/// Writes the valid UTF-8 text \p Bytes as UTF-16 into \p Out, which has
/// room for \p Room units, and returns the number of units written: those
/// of measureUtf16, or fewer if \p Room is short or the text is not valid
/// UTF-8 (then nothing is written beyond \p Room, nor read beyond \p Size).
size_t utf8ToUtf16(const char *Bytes, size_t Size, char16_t *Out, size_t Room,
                   TranscodePath Path = TranscodePath::Blocks);

/// Writes the valid UTF-8 text \p Bytes, whose characters are all U+00FF or
/// below, as Latin-1 into \p Out, which has room for \p Room bytes, and
/// returns the number of bytes written, as utf8ToUtf16 does.
size_t utf8ToLatin1(const char *Bytes, size_t Size, char *Out, size_t Room,
                    TranscodePath Path = TranscodePath::Blocks);

/// Writes the UTF-8 of the \p Count Latin-1 bytes \p Latin1 into \p Out,
/// which has room for two bytes a character, and returns the number of
/// bytes written.
size_t latin1ToUtf8(const char *Latin1, size_t Count, char *Out,
                    TranscodePath Path = TranscodePath::Blocks);

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_UTF16TEXT_H
