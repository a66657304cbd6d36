//===- canonical_json/StrictJsonReader.h - JSON text in ---------*- C++ -*-===//
//
/// \file
/// The text road: the strict reader of JSON text, and parseStrictJson,
/// JSON text to an llvm::json::Value tree. canonicalizeJsonText, JSON text
/// to its canonical text through the same reader, is declared in
/// JsonTextCanonicalizer.h, which this header includes.
///
/// The reader accepts exactly RFC 8259 JSON restricted to I-JSON (RFC 7493),
/// the input RFC 8785 is defined for: strict UTF-8, escapes decoded with
/// surrogate pairs joined and lone surrogates refused, member names unique
/// after unescaping, every number read as its correctly rounded binary64
/// value and refused beyond binary64's range, and nothing after the value
/// but whitespace.
///
/// Negative zero is refused with "negative zero cannot be canonicalized" (a
/// tree holding it is refused by canonicalizeJson with "constructed number
/// is not canonical I-JSON"). A byte order mark is refused.
///
/// Both functions read through one reader into a compact document of the
/// library's own (CompactDocument.h): flat 16-byte nodes, views into the
/// text for strings without escapes, each object's members sorted once when
/// it closes. The reader walks the text iteratively and holds the seven
/// CanonicalJsonLimits while it reads, the output limit against the exact
/// canonical length. canonicalizeJsonText then writes the text without
/// recursion; parseStrictJson builds an llvm::json::Value tree, which costs
/// far more than the text: each non-empty json::Object is a hash table of at
/// least 64 buckets of 64 bytes (4 KiB), each name and string a heap copy.
///
/// Every error is a StrictJsonError, whose text reads "QXLOWER-BINDING-JSON:
/// <message> at byte <offset> (line <line>, column <column>)": the offset
/// counts bytes from 0, lines and columns (in bytes) from 1. The first fault
/// in text order is the one reported, a repeated member name included.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_STRICTJSONREADER_H
#define QXLOWER_CANONICAL_JSON_STRICTJSONREADER_H

#include "canonical_json/CanonicalJsonLimits.h"
#include "canonical_json/JsonTextCanonicalizer.h"
#include "canonical_json/StrictJsonError.h"
#include "canonical_json/StrictJsonOptions.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/JSON.h"

namespace qxlower {

/// Reads \p Text as one JSON value under \p Limits and \p Options. Numbers are
/// held as doubles, strings and member names as their decoded UTF-8 bytes.
///
/// Fails at the first fault, in text order, with a message of the reader
/// ("duplicate member name", "lone surrogate escape", "number out of
/// range", ...), of UTF-8 validation ("invalid UTF-8 lead byte", ...) or of
/// a limit ("maximum depth exceeded", ...), as canonicalizeJson words them,
/// each with its position. Negative zero allowed by \p Options is read as
/// 0. The output byte limit is held against the exact
/// length of the canonical text, as canonicalizeJson measures it.
///
/// Cost: one pass over the text, then the tree: each json::Object at least
/// 4 KiB, each string and name a heap copy; the tree's destructor recurses
/// once a level, so keep maxDepth within the calling thread's stack.
llvm::Expected<llvm::json::Value>
parseStrictJson(llvm::StringRef Text, const CanonicalJsonLimits &Limits,
                const StrictJsonOptions &Options = {});

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_STRICTJSONREADER_H
