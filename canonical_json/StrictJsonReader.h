//===- canonical_json/StrictJsonReader.h - JSON text in ---------*- C++ -*-===//
//
/// \file
/// The strict reader of JSON text, the input side of the library:
///
///   - parseStrictJson: JSON text to an llvm::json::Value tree;
///   - canonicalizeJsonText: JSON text to its canonical text.
///
/// The reader accepts exactly RFC 8259 JSON restricted to I-JSON (RFC 7493),
/// the input RFC 8785 is defined for: strict UTF-8, escapes decoded with
/// surrogate pairs joined and lone surrogates refused, member names unique
/// after unescaping, every number read as its correctly rounded binary64
/// value and refused beyond binary64's range, and nothing after the value
/// but whitespace. Negative zero is refused, as the emitter refuses it. A
/// byte order mark is refused.
///
/// It walks the text iteratively, with a stack of its own, and holds the
/// seven CanonicalJsonLimits while it reads, so a hostile text is refused
/// before it costs more memory than its own size or any native stack.
///
/// Every error reads "QXLOWER-BINDING-JSON: <message> at byte <offset>
/// (line <line>, column <column>)": the offset counts bytes from 0, lines
/// and columns (in bytes) from 1.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_STRICTJSONREADER_H
#define QXLOWER_CANONICAL_JSON_STRICTJSONREADER_H

#include "canonical_json/CanonicalJsonEmitter.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/JSON.h"

#include <string>

namespace qxlower {

/// Reads \p Text as one JSON value under \p Limits. Numbers are held as
/// doubles, strings and member names as their decoded UTF-8 bytes.
///
/// Fails at the first fault, in text order, with a message of the reader
/// ("duplicate member name", "lone surrogate escape", "number out of
/// range", ...), of UTF-8 validation ("invalid UTF-8 lead byte", ...) or of
/// a limit (the emitter's messages, "maximum depth exceeded", ...), each with
/// its position. The output byte limit is held against the exact length of
/// the canonical text, as canonicalizeJson measures it.
///
/// Cost: one pass over the text; each number is converted twice (read and
/// measured), each string decoded once.
llvm::Expected<llvm::json::Value>
parseStrictJson(llvm::StringRef Text, const CanonicalJsonLimits &Limits);

/// Reads \p Text with parseStrictJson and returns the canonical text of the
/// value, as canonicalizeJson writes it; the first error of either.
llvm::Expected<std::string>
canonicalizeJsonText(llvm::StringRef Text, const CanonicalJsonLimits &Limits);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_STRICTJSONREADER_H
