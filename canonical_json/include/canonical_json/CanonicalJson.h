//===- canonical_json/CanonicalJson.h - Canonical JSON library --*- C++ -*-===//
//
/// \file
/// Umbrella header of the canonical JSON library, which writes an
/// llvm::json::Value tree as RFC 8785 (JSON Canonicalization Scheme) text
/// under resource limits. It comprises:
///
///   - CanonicalJsonEmitter.h: CanonicalJsonLimits, canonicalizeJson and the
///     per-thread setCanonicalEmissionFailureInjection switch;
///   - CanonicalNumber.h: canonicalizeNumber, the ECMAScript number form;
///   - CanonicalString.h: decodeUtf8ToUtf16, canonicalStringLength,
///     writeCanonicalString and compareMemberNames;
///   - StrictJsonReader.h: parseStrictJson and canonicalizeJsonText, from
///     JSON text (I-JSON, read strictly) under the same limits;
///   - StrictJsonOptions.h: what the reader may relax (negative zero);
///   - JsonTextCanonicalizer.h: text after text, reusing the reader's room;
///   - JsonLines.h: JsonLinesCanonicalizer, JSON Lines record by record,
///     from a buffer or block by block;
///   - BindingError.h: makeBindingError, the maker of every error, all of
///     which read "QXLOWER-BINDING-JSON: <message>".
///
/// Typical use:
/// \code
///   qxlower::CanonicalJsonLimits Limits{1 << 20, 64, 100000, 1 << 18,
///                                       1 << 20, 1 << 16, 1 << 12};
///   llvm::Expected<std::string> Text =
///       qxlower::canonicalizeJson(Tree, Limits);
///   if (!Text)
///     return Text.takeError();
/// \endcode
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CANONICALJSON_H
#define QXLOWER_CANONICAL_JSON_CANONICALJSON_H

#include "canonical_json/BindingError.h"
#include "canonical_json/CanonicalJsonEmitter.h"
#include "canonical_json/CanonicalNumber.h"
#include "canonical_json/CanonicalString.h"
#include "canonical_json/JsonLines.h"
#include "canonical_json/JsonTextCanonicalizer.h"
#include "canonical_json/StrictJsonOptions.h"
#include "canonical_json/StrictJsonReader.h"

#endif // QXLOWER_CANONICAL_JSON_CANONICALJSON_H
