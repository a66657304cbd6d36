//===- canonical_json/CanonicalNumber.h - Number texts ----------*- C++ -*-===//
//
/// \file
/// The canonical text of a binary64 number: the text of ECMAScript's
/// Number-to-String for the same value, except that negative zero is refused.
///
/// The digits are the shortest that read back to the value, nearest to it
/// and then even, from Dragonbox (Debian's libdragonbox-dev), as an integer
/// and a power of ten; they are then laid out by the ECMAScript rules:
/// positional for a decimal exponent E of the first digit from 0 to 20
/// ("100000000000000000000"), "0.000…" for E from -6 to -1 ("0.000001"), and
/// exponent form otherwise ("1e+21", "1e-7", "1.7976931348623157e+308").
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CANONICALNUMBER_H
#define QXLOWER_CANONICAL_JSON_CANONICALNUMBER_H

#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/Error.h"

#include <cstdint>
#include <string>

namespace qxlower {

/// Returns the canonical text of \p Value. Positive zero is "0".
///
/// Fails with "negative zero cannot be canonicalized" for -0.0, and with
/// "non-finite number cannot be canonicalized" for an infinity or a NaN.
llvm::Expected<std::string> canonicalizeNumber(double Value);

/// Appends the canonical text of \p Value to \p Out; the same text and the
/// same errors as canonicalizeNumber, without a heap allocation when \p Out
/// has room for 25 more characters. On error \p Out is unchanged.
llvm::Error appendCanonicalNumber(double Value,
                                  llvm::SmallVectorImpl<char> &Out);

/// Returns the length of the canonical text of \p Value, with the errors of
/// canonicalizeNumber, without writing the text: the digits are converted,
/// then counted.
llvm::Expected<uint64_t> canonicalNumberLength(double Value);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CANONICALNUMBER_H
