//===- canonicalize/DigestBCrypt.cpp - Digests from Windows' BCrypt -------===//
//
// The Windows build's digests: the system's BCrypt, whose SHA-2 providers
// use the processor's SHA instructions where it has them.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/Digest.h"

#include "llvm/Support/ErrorHandling.h"

#include <windows.h>
// windows.h first: bcrypt.h uses its types.
#include <bcrypt.h>

using namespace llvm;
using namespace qxlower;

/// The algorithm's provider, opened once for the digester, and the digest
/// being taken.
struct Digester::Backend {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
};

static LPCWSTR algorithmName(DigestKind Kind) {
  switch (Kind) {
  case DigestKind::Sha256:
    return BCRYPT_SHA256_ALGORITHM;
  case DigestKind::Sha384:
    return BCRYPT_SHA384_ALGORITHM;
  case DigestKind::Sha512:
    return BCRYPT_SHA512_ALGORITHM;
  case DigestKind::None:
    break;
  }
  llvm_unreachable("no digest");
}

Digester::Digester(DigestKind Kind)
    : kind(Kind), pairs(hasPairCode(Kind)),
      backend(std::make_unique<Backend>()) {
  if (BCryptOpenAlgorithmProvider(&backend->algorithm, algorithmName(Kind),
                                  nullptr, 0) != 0)
    report_fatal_error("BCrypt has no SHA-2 provider");
}

Digester::~Digester() {
  if (!backend)
    return;
  if (backend->hash)
    BCryptDestroyHash(backend->hash);
  if (backend->algorithm)
    BCryptCloseAlgorithmProvider(backend->algorithm, 0);
}

void Digester::start() {
  if (backend->hash)
    BCryptDestroyHash(backend->hash);
  backend->hash = nullptr;
  if (BCryptCreateHash(backend->algorithm, &backend->hash, nullptr, 0, nullptr,
                       0, 0) != 0)
    report_fatal_error("BCrypt failed to take a digest");
}

void Digester::add(StringRef Piece) {
  // BCrypt takes lengths as ULONG: a longer piece goes in parts.
  constexpr size_t Part = size_t(1) << 30;
  for (size_t At = 0; At < Piece.size(); At += Part) {
    StringRef Bytes = Piece.substr(At, Part);
    if (BCryptHashData(
            backend->hash,
            reinterpret_cast<PUCHAR>(const_cast<char *>(Bytes.data())),
            ULONG(Bytes.size()), 0) != 0)
      report_fatal_error("BCrypt failed to take a digest");
  }
}

void Digester::finish(unsigned char *Digest, size_t Size) {
  bool Done = BCryptFinishHash(backend->hash, Digest, ULONG(Size), 0) == 0;
  BCryptDestroyHash(backend->hash);
  backend->hash = nullptr;
  if (!Done)
    report_fatal_error("BCrypt failed to take a digest");
}

Digester::Digester(Digester &&) = default;
