//===- canonicalize/Digest.cpp - Digests of canonical text ----------------===//

#include "canonicalize/Digest.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/ErrorHandling.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
// windows.h first: bcrypt.h uses its types.
#include <bcrypt.h>
#else
// The low-level functions of libcrypto, which go straight to its block
// function (with the processor's SHA instructions). EVP, and in OpenSSL 3
// the one-call SHA256() built on it, looks the algorithm up on each call,
// which costs more than hashing a record of a few hundred bytes.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#endif

using namespace llvm;
using namespace qxlower;

/// The most bytes of a digest: SHA-512's.
static constexpr size_t MaxDigestBytes = 64;

static size_t digestBytes(DigestKind Kind) {
  switch (Kind) {
  case DigestKind::Sha256:
    return 32;
  case DigestKind::Sha384:
    return 48;
  case DigestKind::Sha512:
    return 64;
  case DigestKind::None:
    break;
  }
  llvm_unreachable("no digest");
}

#ifdef _WIN32

/// The algorithm's provider, opened once for the digester.
struct Digester::Backend {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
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
    : kind(Kind), backend(std::make_unique<Backend>()) {
  if (BCryptOpenAlgorithmProvider(&backend->algorithm, algorithmName(Kind),
                                  nullptr, 0) != 0)
    report_fatal_error("BCrypt has no SHA-2 provider");
}

Digester::~Digester() {
  if (backend && backend->algorithm)
    BCryptCloseAlgorithmProvider(backend->algorithm, 0);
}

static void digestInto(BCRYPT_ALG_HANDLE Algorithm, StringRef Bytes,
                       unsigned char *Digest, size_t Size) {
  BCRYPT_HASH_HANDLE Hash = nullptr;
  // BCrypt takes lengths as ULONG: a longer text is hashed in pieces.
  constexpr size_t Piece = size_t(1) << 30;
  bool Done =
      BCryptCreateHash(Algorithm, &Hash, nullptr, 0, nullptr, 0, 0) == 0;
  for (size_t At = 0; Done && At < Bytes.size(); At += Piece) {
    StringRef Part = Bytes.substr(At, Piece);
    Done = BCryptHashData(
               Hash, reinterpret_cast<PUCHAR>(const_cast<char *>(Part.data())),
               ULONG(Part.size()), 0) == 0;
  }
  Done = Done && BCryptFinishHash(Hash, Digest, ULONG(Size), 0) == 0;
  if (Hash)
    BCryptDestroyHash(Hash);
  if (!Done)
    report_fatal_error("BCrypt failed to take a digest");
}

#else

/// libcrypto's one-call functions need no state.
struct Digester::Backend {};

Digester::Digester(DigestKind Kind) : kind(Kind) {}

Digester::~Digester() = default;

static void digestInto(DigestKind Kind, StringRef Bytes,
                       unsigned char *Digest) {
  const auto *Data = reinterpret_cast<const unsigned char *>(Bytes.data());
  switch (Kind) {
  case DigestKind::Sha256: {
    SHA256_CTX Context;
    SHA256_Init(&Context);
    SHA256_Update(&Context, Data, Bytes.size());
    SHA256_Final(Digest, &Context);
    return;
  }
  case DigestKind::Sha384: {
    SHA512_CTX Context;
    SHA384_Init(&Context);
    SHA384_Update(&Context, Data, Bytes.size());
    SHA384_Final(Digest, &Context);
    return;
  }
  case DigestKind::Sha512: {
    SHA512_CTX Context;
    SHA512_Init(&Context);
    SHA512_Update(&Context, Data, Bytes.size());
    SHA512_Final(Digest, &Context);
    return;
  }
  case DigestKind::None:
    break;
  }
  llvm_unreachable("no digest");
}

#endif

Digester::Digester(Digester &&) = default;

void Digester::appendHex(StringRef Bytes, std::string &Out) {
  unsigned char Digest[MaxDigestBytes];
  size_t Size = digestBytes(kind);
#ifdef _WIN32
  digestInto(backend->algorithm, Bytes, Digest, Size);
#else
  digestInto(kind, Bytes, Digest);
#endif
  size_t At = Out.size();
  Out.resize(At + 2 * Size);
  for (size_t I = 0; I != Size; ++I) {
    Out[At + 2 * I] = hexdigit(Digest[I] >> 4, /*LowerCase=*/true);
    Out[At + 2 * I + 1] = hexdigit(Digest[I] & 15, /*LowerCase=*/true);
  }
}
