//===- canonicalize/Digest.cpp - Digests of canonical text ----------------===//
//
// What every platform's digester shares: digests as hex, and two records'
// SHA-256 at once. The digest itself is DigestOpenSsl.cpp's or
// DigestBCrypt.cpp's, as the build chooses.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/Digest.h"
#include "canonicalize/Sha256Pair.h"

#include "canonical_json/platform/Processor.h"

#include "llvm/Support/ErrorHandling.h"

#include <cstdint>

#ifdef QXLOWER_HAS_SSE2
#include "canonicalize/HexDigitsSse2.inc"
#else
#include "canonicalize/HexDigitsPortable.inc"
#endif

using namespace llvm;
using namespace qxlower;

/// The most bytes of a digest: SHA-512's.
static constexpr size_t MaxDigestBytes = 64;

bool Digester::hasPairCode(DigestKind Kind) {
  return Kind == DigestKind::Sha256 && hasSha256PairInstructions();
}

static size_t digestBytes(DigestKind Kind) {
  switch (Kind) {
  case DigestKind::Sha256:
    return Sha256Bytes;
  case DigestKind::Sha384:
    return 48;
  case DigestKind::Sha512:
    return 64;
  case DigestKind::None:
    break;
  }
  llvm_unreachable("no digest");
}

size_t Digester::hexLength() const { return 2 * digestBytes(kind); }

void Digester::appendHex(StringRef Bytes, std::string &Out) {
  start();
  add(Bytes);
  appendFinalHex(Out);
}

void Digester::appendHexPair(StringRef First, StringRef Second, char Between,
                             std::string &Out) {
  if (!pairs) {
    appendHex(First, Out);
    Out.push_back(Between);
    appendHex(Second, Out);
    return;
  }
  uint8_t Digests[2][Sha256Bytes];
  sha256Pair(First, Second, Digests[0], Digests[1]);
  char Hex[4 * Sha256Bytes + 1];
  writeHex(Digests[0], Sha256Bytes, Hex);
  Hex[2 * Sha256Bytes] = Between;
  writeHex(Digests[1], Sha256Bytes, Hex + 2 * Sha256Bytes + 1);
  Out.append(Hex, sizeof(Hex));
}

void Digester::appendFinalHex(std::string &Out) {
  unsigned char Digest[MaxDigestBytes];
  size_t Size = digestBytes(kind);
  finish(Digest, Size);
  char Hex[2 * MaxDigestBytes];
  writeHex(Digest, Size, Hex);
  Out.append(Hex, 2 * Size);
}
