//===- canonicalize/Digest.cpp - Digests of canonical text ----------------===//

#include "canonicalize/Digest.h"
#include "canonicalize/Sha256Pair.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/ErrorHandling.h"

#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

static bool hasPairCode(DigestKind Kind) {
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

#ifdef _WIN32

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

#else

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

#endif

Digester::Digester(Digester &&) = default;

void Digester::appendHex(StringRef Bytes, std::string &Out) {
  start();
  add(Bytes);
  appendFinalHex(Out);
}

/// Writes the lowercase hex digits of the \p Size bytes at \p Bytes to
/// \p Hex: a digest a record is written for every record of JSON Lines.
static void writeHex(const unsigned char *Bytes, size_t Size, char *Hex) {
#if defined(__SSE2__) || defined(_M_X64)
  // Sixteen bytes a step (every digest is a multiple of 16): each nibble
  // becomes '0' plus itself, plus the gap to 'a' from ten on.
  const __m128i Nibble = _mm_set1_epi8(0x0F);
  const __m128i Nine = _mm_set1_epi8(9);
  const __m128i Zero = _mm_set1_epi8('0');
  const __m128i ToLetters = _mm_set1_epi8('a' - '0' - 10);
  auto Digits = [&](__m128i Nibbles) {
    __m128i Letters = _mm_and_si128(_mm_cmpgt_epi8(Nibbles, Nine), ToLetters);
    return _mm_add_epi8(_mm_add_epi8(Nibbles, Zero), Letters);
  };
  for (size_t I = 0; I < Size; I += 16) {
    __m128i Block =
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(Bytes + I));
    __m128i High = _mm_and_si128(_mm_srli_epi16(Block, 4), Nibble);
    __m128i Low = _mm_and_si128(Block, Nibble);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(Hex + 2 * I),
                     Digits(_mm_unpacklo_epi8(High, Low)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(Hex + 2 * I + 16),
                     Digits(_mm_unpackhi_epi8(High, Low)));
  }
#else
  for (size_t I = 0; I != Size; ++I) {
    Hex[2 * I] = hexdigit(Bytes[I] >> 4, /*LowerCase=*/true);
    Hex[2 * I + 1] = hexdigit(Bytes[I] & 15, /*LowerCase=*/true);
  }
#endif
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
