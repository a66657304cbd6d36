//===- canonicalize/Sha256Pair.h - Two SHA-256 digests at once --*- C++ -*-===//
//
/// \file
/// The SHA-256 digests of two messages taken at once with the processor's
/// SHA instructions: the digests of JSON Lines records. Each round of these
/// instructions waits on the one before it, and a processor can start a
/// round of another message meanwhile, so two messages' rounds interleaved
/// take a pair of 200-byte records in about two thirds of the time that
/// libcrypto takes for them one after the other (of 400-byte records, five
/// sixths).
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_SHA256PAIR_H
#define QXLOWER_CANONICALIZE_SHA256PAIR_H

#include "llvm/ADT/StringRef.h"

#include <cstddef>
#include <cstdint>

namespace qxlower {

/// The bytes of a SHA-256 digest.
constexpr size_t Sha256Bytes = 32;

/// Whether this processor has the instructions that sha256Pair needs. Asked
/// once; false where this build has no such code.
bool hasSha256PairInstructions();

/// Writes the SHA-256 digest of \p First to \p FirstDigest and that of
/// \p Second to \p SecondDigest. Only where hasSha256PairInstructions().
void sha256Pair(llvm::StringRef First, llvm::StringRef Second,
                uint8_t *FirstDigest, uint8_t *SecondDigest);

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_SHA256PAIR_H
