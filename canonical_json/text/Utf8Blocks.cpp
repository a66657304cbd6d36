//===- canonical_json/text/Utf8Blocks.cpp - UTF-8 a block at a time -------===//
//
// scanUtf8StringRun: the stop of a string's run and whether the bytes before
// it are strict UTF-8, in one pass. The blocks are validated by the method
// of Keiser and Lemire ("Validating UTF-8 in less than one instruction per
// byte", 2021): each byte, with the one before it, is looked up by its high
// and low nibbles in three tables of the faults a pair of bytes can show,
// and the bytes two and three after a lead byte of three or four are
// required to be continuations. Needs SSSE3's byte shuffle (AVX2's for 32
// bytes a step), chosen when the processor has it: every x86-64 processor
// since 2006 but the oldest AMD ones. Elsewhere a byte at a time. The code
// for each processor is in its own file, X86/ or Generic/.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/platform/Processor.h"
#include "canonical_json/text/ByteScan.h"

#include <cstring>

using namespace qxlower;
using namespace qxlower::detail;

/// Whether [\p Begin, \p End) is strict UTF-8, a byte at a time (ASCII
/// sixteen bytes a step).
static bool isValidUtf8(const char *Begin, const char *End) {
  const auto *Byte = reinterpret_cast<const unsigned char *>(Begin);
  const auto *Last = reinterpret_cast<const unsigned char *>(End);
  auto IsContinuation = [](unsigned char Byte) {
    return (Byte & 0xC0) == 0x80;
  };
  while (Byte != Last) {
    if (*Byte < 0x80) {
      if (Last - Byte >= 16) {
        uint32_t High = highByteMask(Byte);
        Byte += High ? lowestBit(High) : 16;
        continue;
      }
      ++Byte;
      continue;
    }
    unsigned char Lead = *Byte;
    ptrdiff_t Left = Last - Byte;
    if (Lead < 0xC2)
      return false;
    if (Lead < 0xE0) {
      if (Left < 2 || !IsContinuation(Byte[1]))
        return false;
      Byte += 2;
      continue;
    }
    if (Lead < 0xF0) {
      if (Left < 3 || !IsContinuation(Byte[1]) || !IsContinuation(Byte[2]))
        return false;
      // Not overlong, and not a surrogate.
      if ((Lead == 0xE0 && Byte[1] < 0xA0) || (Lead == 0xED && Byte[1] >= 0xA0))
        return false;
      Byte += 3;
      continue;
    }
    if (Lead > 0xF4 || Left < 4 || !IsContinuation(Byte[1]) ||
        !IsContinuation(Byte[2]) || !IsContinuation(Byte[3]))
      return false;
    // Not overlong, and not above U+10FFFF.
    if ((Lead == 0xF0 && Byte[1] < 0x90) || (Lead == 0xF4 && Byte[1] >= 0x90))
      return false;
    Byte += 4;
  }
  return true;
}

/// scanUtf8StringRun a byte at a time.
static StringRun scanScalar(const char *Begin, const char *End) {
  const char *Stop = findEscapedByte(Begin, End);
  return {Stop, isValidUtf8(Begin, Stop)};
}

#ifdef QXLOWER_HAS_X86_EXTENSIONS
#include "X86/Utf8Blocks.inc"
#else
#include "Generic/Utf8Blocks.inc"
#endif
