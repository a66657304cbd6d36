//===- canonical_json/CanonicalJson.h - Canonical JSON library --*- C++ -*-===//
//
/// \file
/// Umbrella header of the canonical JSON library, which writes RFC 8785
/// (JSON Canonicalization Scheme) text under resource limits, by three
/// roads: from an llvm::json::Value tree, from JSON text read strictly, and
/// from values a caller holds in a form of its own, given one by one. It
/// only includes:
///
///   - CanonicalJsonLimits.h: CanonicalJsonLimits, the seven limits of
///     every call, on either road;
///   - CanonicalJsonEmitter.h: the tree road, canonicalizeJson and the
///     per-thread setCanonicalEmissionFailureInjection switch;
///   - StrictJsonReader.h: the text road, parseStrictJson and
///     canonicalizeJsonText, from JSON text (I-JSON, read strictly);
///   - StrictJsonError.h: StrictJsonError, the text road's positioned error;
///   - CanonicalNumber.h: canonicalizeNumber, the ECMAScript number form;
///   - CanonicalString.h: decodeUtf8ToUtf16, canonicalStringLength,
///     writeCanonicalString and compareMemberNames;
///   - StrictJsonOptions.h: the options of the text and value roads
///     (negative zero allowed, integers held to binary64's exact range);
///   - JsonTextCanonicalizer.h: text after text, reusing the reader's room;
///   - JsonLines.h: JsonLinesCanonicalizer, JSON Lines record by record,
///     from a buffer or block by block;
///   - CanonicalJsonBuilder.h: the value road, CanonicalJsonBuilder, fed
///     value by value (a binding's walk of its language's values);
///   - FaultKind.h: FaultKind, faultKind, faultName and faultMessage, every
///     fault as a value to switch on;
///   - BindingError.h: makeBindingError, the maker of every error, all of
///     which read "QXLOWER-BINDING-JSON: <message>".
///
/// Typical use:
/// \code
///   // Nothing limited but memory, then the limits that matter lowered.
///   qxlower::CanonicalJsonLimits Limits =
///       qxlower::CanonicalJsonLimits::unlimited();
///   Limits.maxDepth = 64;
///   Limits.maxOutputBytes = 1 << 20;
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
#include "canonical_json/CanonicalJsonBuilder.h"
#include "canonical_json/CanonicalJsonEmitter.h"
#include "canonical_json/CanonicalJsonLimits.h"
#include "canonical_json/CanonicalNumber.h"
#include "canonical_json/CanonicalString.h"
#include "canonical_json/FaultKind.h"
#include "canonical_json/JsonLines.h"
#include "canonical_json/JsonTextCanonicalizer.h"
#include "canonical_json/StrictJsonError.h"
#include "canonical_json/StrictJsonOptions.h"
#include "canonical_json/StrictJsonReader.h"

#endif // QXLOWER_CANONICAL_JSON_CANONICALJSON_H
