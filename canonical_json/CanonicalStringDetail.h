//===- canonical_json/CanonicalStringDetail.h - Escape scan -----*- C++ -*-===//
//
/// \file
/// The pieces of the canonical string form that the library's own passes
/// share and its tests reach: the escape scan, the length and text of one
/// escape, and writeValidCanonicalString for text already validated. Not
/// installed: a user of the library writes strings through
/// CanonicalString.h.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CANONICALSTRINGDETAIL_H
#define QXLOWER_CANONICAL_JSON_CANONICALSTRINGDETAIL_H

#include "canonical_json/CanonicalString.h"

#include "llvm/ADT/StringRef.h"

#include <cstddef>

namespace qxlower {

namespace detail {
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
    char Escape[6];
    Out.write(Escape, detail::writeEscape(*Byte, Escape));
    Run = Byte + 1;
  }
  // An empty run is never written: an empty StringRef may have no data at
  // all, and a copy from a null pointer is undefined even of no bytes.
  if (Run != End)
    Out.write(Run, End - Run);
  Out.write("\"", 1);
}

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CANONICALSTRINGDETAIL_H
