//===- canonical_json/CanonicalString.h - Strings and names -----*- C++ -*-===//
//
/// \file
/// Strict UTF-8 validation, the canonical form of strings and the order of
/// member names:
///
///   - decodeUtf8ToUtf16: strict UTF-8 to UTF-16 code units;
///   - findUtf8Fault: where strict UTF-8 validation fails, and why;
///   - canonicalStringLength: the byte length of a string's canonical form;
///   - writeCanonicalString, appendCanonicalString: the canonical form;
///   - compareMemberNames, compareMemberNameBytes: members ordered by UTF-16
///     code units.
///
/// A string is a byte string that may hold any byte, 0x00 included. It must be
/// well-formed UTF-8 encoding Unicode scalar values only. Its canonical form is
/// the string between double quotes with `\b \t \n \f \r \" \\` for those
/// bytes, `\u00xx` (lowercase hex) for every other byte below 0x20, and every
/// other byte written raw. String values and member names are treated alike.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CANONICALSTRING_H
#define QXLOWER_CANONICAL_JSON_CANONICALSTRING_H

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/raw_ostream.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qxlower {

/// UTF-16 code units of one decoded string. Typical member names fit the
/// inline storage.
using Utf16Units = llvm::SmallVector<uint16_t, 24>;

/// Decodes \p Text as strict UTF-8 into UTF-16 code units; a code point above
/// U+FFFF becomes a surrogate pair.
///
/// Fails at the first fault, scanning from the start, with one of
/// "invalid UTF-8 lead byte" (0x80-0xBF or 0xF8-0xFF where a sequence starts),
/// "truncated UTF-8 sequence" (checked before any continuation byte),
/// "invalid UTF-8 continuation byte", or "invalid Unicode scalar value"
/// (overlong, above U+10FFFF, or a surrogate).
llvm::Expected<Utf16Units> decodeUtf8ToUtf16(llvm::StringRef Text);

/// Validates \p Text as strict UTF-8, with the rules of decodeUtf8ToUtf16.
/// Returns an empty StringRef for valid text; otherwise the message (without
/// prefix) that decodeUtf8ToUtf16 fails with, and sets \p FaultOffset to the
/// offset of the first byte of the faulty sequence. Makes no error value, so
/// a reader can report the fault at its own position.
llvm::StringRef findUtf8Fault(llvm::StringRef Text, size_t &FaultOffset);

/// Returns the byte length of the canonical form of \p Text, quotes included,
/// or the decoding error of decodeUtf8ToUtf16.
llvm::Expected<uint64_t> canonicalStringLength(llvm::StringRef Text);

/// Writes the canonical form of \p Text to \p OS. On a decoding error nothing
/// is written and the error of decodeUtf8ToUtf16 is returned.
llvm::Error writeCanonicalString(llvm::StringRef Text, llvm::raw_ostream &OS);

/// Appends the canonical form of \p Text to \p Out: what writeCanonicalString
/// writes, without a stream. On a decoding error \p Out is unchanged.
llvm::Error appendCanonicalString(llvm::StringRef Text, std::string &Out);

/// Returns true when the member name with code units \p LHS sorts before the
/// one with code units \p RHS: lexicographic order of unsigned 16-bit units,
/// a proper prefix first.
bool compareMemberNames(llvm::ArrayRef<uint16_t> LHS,
                        llvm::ArrayRef<uint16_t> RHS);

/// Returns what compareMemberNames returns for the UTF-16 code units of
/// \p LHS and \p RHS, straight from their bytes, without decoding. Both must
/// be valid UTF-8 (as decodeUtf8ToUtf16 accepts).
bool compareMemberNameBytes(llvm::StringRef LHS, llvm::StringRef RHS);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CANONICALSTRING_H
