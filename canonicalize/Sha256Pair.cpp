//===- canonicalize/Sha256Pair.cpp - Two SHA-256 digests at once ----------===//

#include "canonicalize/Sha256Pair.h"

#include "canonical_json/platform/Processor.h"

#include "llvm/Support/ErrorHandling.h"

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef QXLOWER_HAS_X86_EXTENSIONS
#include <immintrin.h>
#endif

using namespace llvm;
using namespace qxlower;

#ifdef QXLOWER_HAS_X86_EXTENSIONS

bool qxlower::hasSha256PairInstructions() {
  const detail::ProcessorFeatures &Has = detail::processorFeatures();
  return Has.ssse3 && Has.sse41 && Has.sha;
}

// Code for these instructions only: the rest of the program runs on any
// x86-64 processor, and this code only where the processor has them.
#define QXLOWER_SHA_CODE __attribute__((target("sha,sse4.1,ssse3")))
#define QXLOWER_SHA_INLINE                                                     \
  QXLOWER_SHA_CODE inline __attribute__((always_inline))

namespace {

/// The round constants, four a 128-bit load.
alignas(16) constexpr uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1,
    0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3,
    0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
    0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
    0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
    0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
    0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

/// The eight words of a hash value, as the round instruction takes them:
/// A, B, E and F in one register, C, D, G and H in the other, each from its
/// highest lane down.
struct HashValue {
  __m128i abef;
  __m128i cdgh;
};

/// The shuffle that reverses the bytes of each 32-bit lane: the message's
/// words and the digest's bytes are big-endian.
QXLOWER_SHA_INLINE __m128i bigEndianWords() {
  return _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
}

QXLOWER_SHA_INLINE HashValue initialHashValue() {
  return {_mm_set_epi32(0x6a09e667, 0xbb67ae85, 0x510e527f, 0x9b05688c),
          _mm_set_epi32(0x3c6ef372, 0xa54ff53a, 0x1f83d9ab, 0x5be0cd19)};
}

/// The next four words of the message schedule, from the sixteen before.
QXLOWER_SHA_INLINE __m128i nextWords(__m128i W0, __m128i W1, __m128i W2,
                                     __m128i W3) {
  __m128i Sum = _mm_sha256msg1_epu32(W0, W1);
  Sum = _mm_add_epi32(Sum, _mm_alignr_epi8(W3, W2, 4));
  return _mm_sha256msg2_epu32(Sum, W3);
}

/// The state of \p Lanes blocks compressed side by side.
template <int Lanes> struct Compression {
  HashValue value[Lanes];
  /// The last sixteen words of each block's schedule.
  __m128i words[Lanes][4];
};

/// Rounds 4G to 4G+3 of each lane: words loaded or scheduled, then two
/// round instructions of two rounds each.
template <int Lanes, int G>
QXLOWER_SHA_INLINE void fourRounds(Compression<Lanes> &C,
                                   const unsigned char *const *Blocks) {
  for (int L = 0; L < Lanes; ++L) {
    __m128i *W = C.words[L];
    if (G < 4)
      W[G] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(
                                  Blocks[L] + 16 * G)),
                              bigEndianWords());
    else
      W[G % 4] =
          nextWords(W[G % 4], W[(G + 1) % 4], W[(G + 2) % 4], W[(G + 3) % 4]);
  }
  __m128i K =
      _mm_load_si128(reinterpret_cast<const __m128i *>(RoundConstants + 4 * G));
  for (int L = 0; L < Lanes; ++L) {
    HashValue &V = C.value[L];
    __m128i Sum = _mm_add_epi32(C.words[L][G % 4], K);
    V.cdgh = _mm_sha256rnds2_epu32(V.cdgh, V.abef, Sum);
    V.abef =
        _mm_sha256rnds2_epu32(V.abef, V.cdgh, _mm_shuffle_epi32(Sum, 0x0E));
  }
}

template <int Lanes, int... G>
QXLOWER_SHA_INLINE void allRounds(Compression<Lanes> &C,
                                  const unsigned char *const *Blocks,
                                  std::integer_sequence<int, G...>) {
  (fourRounds<Lanes, G>(C, Blocks), ...);
}

/// Compresses one 64-byte block into each of \p Lanes hash values.
template <int Lanes>
QXLOWER_SHA_INLINE void compress(HashValue *Values,
                                 const unsigned char *const *Blocks) {
  Compression<Lanes> C;
  std::copy(Values, Values + Lanes, C.value);
  allRounds<Lanes>(C, Blocks, std::make_integer_sequence<int, 16>());
  for (int L = 0; L < Lanes; ++L) {
    Values[L].abef = _mm_add_epi32(Values[L].abef, C.value[L].abef);
    Values[L].cdgh = _mm_add_epi32(Values[L].cdgh, C.value[L].cdgh);
  }
}

QXLOWER_SHA_INLINE void writeDigest(HashValue V, uint8_t *Digest) {
  __m128i Feba = _mm_shuffle_epi32(V.abef, 0x1B);
  __m128i Dchg = _mm_shuffle_epi32(V.cdgh, 0xB1);
  __m128i Dcba = _mm_blend_epi16(Feba, Dchg, 0xF0);
  __m128i Hgfe = _mm_alignr_epi8(Dchg, Feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i *>(Digest),
                   _mm_shuffle_epi8(Dcba, bigEndianWords()));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(Digest + 16),
                   _mm_shuffle_epi8(Hgfe, bigEndianWords()));
}

/// A message's blocks as SHA-256 pads it: the whole blocks of its bytes,
/// then one or two blocks of its last bytes, the bit 1, zeros and its
/// length in bits.
class PaddedMessage {
public:
  explicit PaddedMessage(StringRef Bytes)
      : bytes(reinterpret_cast<const unsigned char *>(Bytes.data())),
        wholeBlocks(Bytes.size() / 64) {
    size_t Rest = Bytes.size() % 64;
    size_t TailBlocks = Rest < 56 ? 1 : 2;
    blockCount = wholeBlocks + TailBlocks;
    std::memset(tail, 0, sizeof(tail));
    if (Rest)
      std::memcpy(tail, bytes + 64 * wholeBlocks, Rest);
    tail[Rest] = 0x80;
    uint64_t Bits = uint64_t(Bytes.size()) * 8;
    for (int I = 0; I != 8; ++I)
      tail[64 * TailBlocks - 1 - I] = static_cast<unsigned char>(Bits >> 8 * I);
  }

  size_t blocks() const { return blockCount; }
  const unsigned char *block(size_t I) const {
    return I < wholeBlocks ? bytes + 64 * I : tail + 64 * (I - wholeBlocks);
  }

private:
  const unsigned char *bytes;
  size_t wholeBlocks;
  size_t blockCount;
  unsigned char tail[128];
};

} // namespace

QXLOWER_SHA_CODE void qxlower::sha256Pair(StringRef First, StringRef Second,
                                          uint8_t *FirstDigest,
                                          uint8_t *SecondDigest) {
  PaddedMessage Messages[2] = {PaddedMessage(First), PaddedMessage(Second)};
  HashValue Values[2] = {initialHashValue(), initialHashValue()};
  // Side by side while both have blocks, then the longer one alone.
  size_t Both = std::min(Messages[0].blocks(), Messages[1].blocks());
  for (size_t I = 0; I != Both; ++I) {
    const unsigned char *Blocks[2] = {Messages[0].block(I),
                                      Messages[1].block(I)};
    compress<2>(Values, Blocks);
  }
  for (int M = 0; M != 2; ++M) {
    for (size_t I = Both; I != Messages[M].blocks(); ++I) {
      const unsigned char *Block = Messages[M].block(I);
      compress<1>(&Values[M], &Block);
    }
  }
  writeDigest(Values[0], FirstDigest);
  writeDigest(Values[1], SecondDigest);
}

#else

bool qxlower::hasSha256PairInstructions() { return false; }

void qxlower::sha256Pair(StringRef, StringRef, uint8_t *, uint8_t *) {
  llvm_unreachable("no SHA instructions in this build");
}

#endif
