//===- canonical_json/text/ByteScan.h - Bytes a block at a time -*- C++ -*-===//
//
/// \file
/// The strict reader's scans over runs of bytes, sixteen bytes a step with
/// SSE2 (which every x86-64 machine has), or a byte at a time where it is
/// not built (the platform's file gives each block's masks):
///
///   - skipJsonWhitespace: past spaces, tabs and line breaks;
///   - findStringStop: to the first byte a string cannot hold as it is (a
///     quote, a backslash or a control byte), telling whether any byte
///     before it is not ASCII;
///   - isValidUtf8: whether a run is strict UTF-8, without saying where it
///     fails: a caller that gets false asks findUtf8Fault for the message
///     and the position, so every fault reads the same on every path.
///
/// ReadPath chooses, for the calling thread, between the reader's fast code
/// (these scans among it) and its reference code; the tests and the fuzzers
/// read each text both ways and require the same result.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TEXT_BYTESCAN_H
#define QXLOWER_CANONICAL_JSON_TEXT_BYTESCAN_H

#include "canonical_json/core/CanonicalStringDetail.h"
#include "canonical_json/platform/Processor.h"

#include "llvm/Support/Endian.h"

#include <cstddef>
#include <cstdint>

namespace qxlower {
namespace detail {

/// The code a read takes. Fast: everything the reader does to go faster.
/// Reference: the plain code that the tests and the fuzzers hold Fast
/// against, byte for byte and fault for fault; it turns off the block scans
/// of this file, the fast number conversion, the copies of whole containers
/// whose text is already canonical, the shortcut for members already in
/// order and the cache of recent member orders.
enum class ReadPath : uint8_t { Fast, Reference };

/// The path of the reads the calling thread makes: Fast unless set.
ReadPath threadReadPath();

/// Sets the path of the calling thread's reads.
void setThreadReadPath(ReadPath Path);

/// Sets the calling thread's read path for the lifetime of the object.
class ScopedReadPath {
public:
  explicit ScopedReadPath(ReadPath Path) : saved(threadReadPath()) {
    setThreadReadPath(Path);
  }
  ~ScopedReadPath() { setThreadReadPath(saved); }
  ScopedReadPath(const ScopedReadPath &) = delete;
  ScopedReadPath &operator=(const ScopedReadPath &) = delete;

private:
  ReadPath saved;
};

/// The index of the lowest set bit of \p Mask, which is not zero.
#if defined(__GNUC__)
inline unsigned lowestBit(uint32_t Mask) {
  return unsigned(__builtin_ctz(Mask));
}
#else
inline unsigned lowestBit(uint32_t Mask) {
  unsigned Index = 0;
  for (; !(Mask & 1); Mask >>= 1)
    ++Index;
  return Index;
}
#endif

/// Whether \p Byte is JSON whitespace.
inline bool isJsonWhitespace(char Byte) {
  return Byte == ' ' || Byte == '\n' || Byte == '\r' || Byte == '\t';
}

} // namespace detail
} // namespace qxlower

// whitespaceMask, stringStopMask and highByteMask: one bit a byte of a
// block of sixteen, from the platform's file.
#ifdef QXLOWER_HAS_SSE2
#include "canonical_json/text/X86/ByteBlocks.inc"
#else
#include "canonical_json/text/Generic/ByteBlocks.inc"
#endif

namespace qxlower {
namespace detail {

/// The first byte at or after \p Begin that is not JSON whitespace, or
/// \p End.
inline const char *skipJsonWhitespace(const char *Begin, const char *End) {
  while (End - Begin >= 16) {
    uint32_t Other = ~whitespaceMask(Begin) & 0xFFFF;
    if (Other)
      return Begin + lowestBit(Other);
    Begin += 16;
  }
  while (Begin != End && isJsonWhitespace(*Begin))
    ++Begin;
  return Begin;
}

/// The first byte in [\p Begin, \p End) that findEscapedByte stops at, or
/// \p End; \p NonAscii is set when a byte before it is from 0x80.
inline const char *findStringStop(const char *Begin, const char *End,
                                  bool &NonAscii) {
  uint32_t SeenHigh = 0;
  while (End - Begin >= 16) {
    uint32_t High;
    uint32_t Stop = stringStopMask(Begin, High);
    if (Stop) {
      // Only the bytes before the stop count.
      SeenHigh |= High & ((Stop & -Stop) - 1);
      NonAscii = SeenHigh != 0;
      return Begin + lowestBit(Stop);
    }
    SeenHigh |= High;
    Begin += 16;
  }
  NonAscii = SeenHigh != 0;
  const char *Stop = findEscapedByte(Begin, End);
  if (!NonAscii)
    NonAscii = findSpecialByte(Begin, Stop) != Stop;
  return Stop;
}

/// Whether [\p Begin, \p End) is strict UTF-8, tested 16 bytes at a time
/// with SSSE3 where the processor has it; false where it is not, or where
/// no such test is built.
bool isValidUtf8Blocks(const char *Begin, const char *End, bool &Tested);

/// Whether [\p Begin, \p End) is strict UTF-8: no overlong form, no
/// surrogate, nothing above U+10FFFF, no sequence cut short. Runs of a
/// block or more are tested a block at a time where the processor can.
inline bool isValidUtf8(const char *Begin, const char *End) {
  if (End - Begin >= 16) {
    bool Tested;
    bool Valid = isValidUtf8Blocks(Begin, End, Tested);
    if (Tested)
      return Valid;
  }
  const auto *Byte = reinterpret_cast<const unsigned char *>(Begin);
  const auto *Last = reinterpret_cast<const unsigned char *>(End);
  auto IsContinuation = [](unsigned char Byte) {
    return (Byte & 0xC0) == 0x80;
  };
  while (Byte != Last) {
    if (*Byte < 0x80) {
      // ASCII is skipped a block at a time.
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

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_BYTESCAN_H
