//===- canonical_json/text/Utf8Blocks.cpp - UTF-8 16 bytes a step ---------===//
//
// isValidUtf8Blocks: strict UTF-8 tested sixteen bytes at a time, by the
// method of Keiser and Lemire ("Validating UTF-8 in less than one
// instruction per byte", 2021): each byte, with the one before it, is
// looked up by its high and low nibbles in three tables of the faults a
// pair of bytes can show, and the bytes two and three after a lead byte of
// three or four are required to be continuations. Needs SSSE3's byte
// shuffle, chosen when the processor has it: every x86-64 processor since
// 2006 but the oldest AMD ones. Elsewhere the caller takes the scalar test.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/text/ByteScan.h"

#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QXLOWER_UTF8_SSSE3 1
#include <immintrin.h>
#endif

using namespace qxlower;
using namespace qxlower::detail;

#ifdef QXLOWER_UTF8_SSSE3

namespace {

// What a pair of bytes can show: the first byte looked up by its high and
// its low nibble, the second by its high nibble; a fault shows in all three.
constexpr char TooShort = 1 << 0;     // a lead byte, then no continuation
constexpr char TooLong = 1 << 1;      // ASCII, then a continuation
constexpr char Overlong3 = 1 << 2;    // E0, then 80-9F
constexpr char TooLarge = 1 << 3;     // F4, then 90-BF; F5-FF, then 80-BF
constexpr char Surrogate = 1 << 4;    // ED, then A0-BF
constexpr char Overlong2 = 1 << 5;    // C0 or C1, then a continuation
constexpr char TooLarge1000 = 1 << 6; // F5-FF, then 80-8F
constexpr char Overlong4 = 1 << 6;    // F0, then 80-8F
constexpr char TwoContinuations = char(1 << 7);
constexpr char Carry = TooShort | TooLong | TwoContinuations;

/// The state carried from block to block: the block before, and the
/// faults found so far.
struct Utf8State {
  __m128i previous;
  __m128i faults;
};

__attribute__((target("ssse3"))) inline void checkBlock(Utf8State &State,
                                                        __m128i Input) {
  const __m128i FirstHigh = _mm_setr_epi8(
      TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong,
      TwoContinuations, TwoContinuations, TwoContinuations, TwoContinuations,
      TooShort | Overlong2, TooShort, TooShort | Overlong3 | Surrogate,
      TooShort | TooLarge | TooLarge1000 | Overlong4);
  constexpr char Large = Carry | TooLarge | TooLarge1000;
  const __m128i FirstLow = _mm_setr_epi8(
      Carry | Overlong3 | Overlong2 | Overlong4, Carry | Overlong2, Carry,
      Carry, Carry | TooLarge, Large, Large, Large, Large, Large, Large, Large,
      Large, Large | Surrogate, Large, Large);
  constexpr char Continuation = TooLong | Overlong2 | TwoContinuations;
  const __m128i SecondHigh = _mm_setr_epi8(
      TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort,
      TooShort, Continuation | Overlong3 | TooLarge1000 | Overlong4,
      Continuation | Overlong3 | TooLarge, Continuation | Surrogate | TooLarge,
      Continuation | Surrogate | TooLarge, TooShort, TooShort, TooShort,
      TooShort);
  const __m128i Nibble = _mm_set1_epi8(0x0F);

  __m128i Before1 = _mm_alignr_epi8(Input, State.previous, 15);
  __m128i Pairs = _mm_and_si128(
      _mm_and_si128(
          _mm_shuffle_epi8(FirstHigh,
                           _mm_and_si128(_mm_srli_epi16(Before1, 4), Nibble)),
          _mm_shuffle_epi8(FirstLow, _mm_and_si128(Before1, Nibble))),
      _mm_shuffle_epi8(SecondHigh,
                       _mm_and_si128(_mm_srli_epi16(Input, 4), Nibble)));
  // Two after a lead byte of three or more, or three after one of four, a
  // continuation must come: there two continuations in a row are right.
  __m128i Before2 = _mm_alignr_epi8(Input, State.previous, 14);
  __m128i Before3 = _mm_alignr_epi8(Input, State.previous, 13);
  __m128i Third = _mm_subs_epu8(Before2, _mm_set1_epi8(char(0xE0 - 1)));
  __m128i Fourth = _mm_subs_epu8(Before3, _mm_set1_epi8(char(0xF0 - 1)));
  __m128i MustContinue = _mm_and_si128(
      _mm_cmpgt_epi8(_mm_or_si128(Third, Fourth), _mm_setzero_si128()),
      _mm_set1_epi8(TwoContinuations));
  State.faults = _mm_or_si128(State.faults, _mm_xor_si128(MustContinue, Pairs));
  State.previous = Input;
}

__attribute__((target("ssse3"))) bool validSsse3(const char *Begin,
                                                 const char *End) {
  Utf8State State{_mm_setzero_si128(), _mm_setzero_si128()};
  for (; End - Begin >= 16; Begin += 16)
    checkBlock(State,
               _mm_loadu_si128(reinterpret_cast<const __m128i *>(Begin)));
  // The rest, then ASCII zeros: a sequence cut short at the end meets one.
  char Tail[16] = {};
  std::memcpy(Tail, Begin, End - Begin);
  checkBlock(State, _mm_loadu_si128(reinterpret_cast<const __m128i *>(Tail)));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(State.faults, _mm_setzero_si128())) ==
         0xFFFF;
}

bool processorHasSsse3() {
  static const bool Has = __builtin_cpu_supports("ssse3");
  return Has;
}

} // namespace

bool qxlower::detail::isValidUtf8Blocks(const char *Begin, const char *End,
                                        bool &Tested) {
  Tested = processorHasSsse3();
  return Tested && validSsse3(Begin, End);
}

#else

bool qxlower::detail::isValidUtf8Blocks(const char *, const char *,
                                        bool &Tested) {
  Tested = false;
  return false;
}

#endif
