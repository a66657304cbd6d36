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

// The constructors keep the answer in pairs, so it is asked once for each digester, not for each
// pair.
bool Digester::hasPairCode(DigestKind Kind) {
  return Kind == DigestKind::Sha256 && hasSha256PairInstructions();
}

// None has no size: it leaves the switch and ends in llvm_unreachable.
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

// Restarts the digester, so a digest begun with start() and add() but not yet finished is lost.
void Digester::writeHex(StringRef Bytes, char *Out) {
  start();
  add(Bytes);
  writeFinalHex(Out);
}

void Digester::appendHex(StringRef Bytes, std::string &Out) {
  start();
  add(Bytes);
  appendFinalHex(Out);
}

void Digester::writeHexPair(StringRef First, StringRef Second, char *FirstOut,
                            char *SecondOut) {
  if (!pairs) {
    writeHex(First, FirstOut);
    writeHex(Second, SecondOut);
    return;
  }
  // pairs is set for SHA-256 alone, so the fixed size fits; the backend's state is not touched
  // here.
  uint8_t Digests[2][Sha256Bytes];
  sha256Pair(First, Second, Digests[0], Digests[1]);
  toHex(Digests[0], Sha256Bytes, FirstOut);
  toHex(Digests[1], Sha256Bytes, SecondOut);
}

void Digester::appendHexPair(StringRef First, StringRef Second, char Between,
                             std::string &Out) {
  size_t Digits = hexLength();
  size_t At = Out.size();
  // Grown before the pointers below are taken, as resizing may move the string; First and Second
  // must therefore not point into Out. For SHA-256, of 64 digits, Out grows by 129: Between lands
  // at At + 64 and the second digest starts at At + 65.
  Out.resize(At + 2 * Digits + 1);
  Out[At + Digits] = Between;
  writeHexPair(First, Second, &Out[At], &Out[At + Digits + 1]);
}

void Digester::writeFinalHex(char *Out) {
  unsigned char Digest[MaxDigestBytes];
  size_t Size = digestBytes(kind);
  finish(Digest, Size);
  toHex(Digest, Size, Out);
}

void Digester::appendFinalHex(std::string &Out) {
  // Holds the 128 digits of SHA-512; a SHA-384 digest fills 96, and just those are appended.
  char Hex[2 * MaxDigestBytes];
  writeFinalHex(Hex);
  Out.append(Hex, hexLength());
}
