//===- canonicalize/DigestOpenSsl.cpp - Digests from libcrypto ------------===//
//
// The digests everywhere but Windows: OpenSSL's libcrypto, through its
// low-level functions, which go straight to its block function (with the
// processor's SHA instructions). EVP, and in OpenSSL 3 the one-call
// SHA256() built on it, looks the algorithm up on each call, which costs
// more than hashing a record of a few hundred bytes.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/Digest.h"

#include "llvm/Support/ErrorHandling.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

using namespace llvm;
using namespace qxlower;

/// The digest being taken, through the low-level functions of libcrypto.
struct Digester::Backend {
  union {
    SHA256_CTX sha256;
    SHA512_CTX sha512;
  };
};

Digester::Digester(DigestKind Kind)
    : kind(Kind), pairs(hasPairCode(Kind)),
      backend(std::make_unique<Backend>()) {}

Digester::~Digester() = default;

void Digester::start() {
  switch (kind) {
  case DigestKind::Sha256:
    SHA256_Init(&backend->sha256);
    return;
  case DigestKind::Sha384:
    SHA384_Init(&backend->sha512);
    return;
  case DigestKind::Sha512:
    SHA512_Init(&backend->sha512);
    return;
  case DigestKind::None:
    break;
  }
  llvm_unreachable("no digest");
}

void Digester::add(StringRef Piece) {
  if (kind == DigestKind::Sha256)
    SHA256_Update(&backend->sha256, Piece.data(), Piece.size());
  else
    SHA512_Update(&backend->sha512, Piece.data(), Piece.size());
}

void Digester::finish(unsigned char *Digest, size_t) {
  switch (kind) {
  case DigestKind::Sha256:
    SHA256_Final(Digest, &backend->sha256);
    return;
  case DigestKind::Sha384:
    SHA384_Final(Digest, &backend->sha512);
    return;
  case DigestKind::Sha512:
    SHA512_Final(Digest, &backend->sha512);
    return;
  case DigestKind::None:
    break;
  }
  llvm_unreachable("no digest");
}

Digester::Digester(Digester &&) = default;
