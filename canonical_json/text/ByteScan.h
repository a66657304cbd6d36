//===- canonical_json/text/ByteScan.h - Bytes a block at a time -*- C++ -*-===//
//
/// \file
/// The strict reader's scans over runs of bytes, sixteen bytes a step with
/// SSE2 (which every x86-64 machine has), or a byte at a time where it is
/// not built (the platform's file gives each block's masks):
///
///   - skipJsonWhitespace: past spaces, tabs and line breaks;
///   - scanStringRun: to the first byte a string cannot hold as it is (a
///     quote, a backslash or a control byte), telling whether the bytes
///     before it are strict UTF-8, without saying where they fail: a caller
///     that gets false asks findUtf8Fault for the message and the position,
///     so every fault reads the same on every path. ASCII is scanned inline;
///     from the first byte above it, the stop and the UTF-8 are found in one
///     pass of 32 or 16 bytes a step (Utf8Blocks.cpp).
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

/// The widths of block that scanUtf8StringRun may step by: the widest the
/// processor has (32 bytes with AVX2, else 16 with SSSE3), 16 bytes, or a
/// byte at a time. The reader takes the widest; the tests take each.
enum class StringScanWidth : uint8_t { Widest, Narrow, Scalar };

/// Where a run of string bytes stops, and whether the bytes before the stop
/// are strict UTF-8.
struct StringRun {
  const char *stop;
  bool valid;
};

/// scanStringRun from a block that holds a byte from 0x80, or from the last
/// fifteen bytes of the text or fewer: the stop is found and the bytes
/// before it are validated in one pass, a block at a time where the
/// processor can. Out of line.
StringRun scanUtf8StringRun(const char *Begin, const char *End,
                            StringScanWidth Width = StringScanWidth::Widest);

/// The first byte in [\p Begin, \p End) that findEscapedByte stops at, or
/// \p End, and whether the bytes before it are strict UTF-8: no overlong
/// form, no surrogate, nothing above U+10FFFF, no sequence cut short (by
/// the stop or by the end). A caller that finds them invalid asks
/// findUtf8Fault for the message and the position.
///
/// ASCII is scanned here, inline, sixteen bytes a step, so that a short
/// ASCII string (most member names) costs one block and no call.
inline StringRun scanStringRun(const char *Begin, const char *End) {
  while (End - Begin >= 16) {
    uint32_t High;
    uint32_t Stop = stringStopMask(Begin, High);
    // The bytes up to the stop (which is ASCII), or all sixteen where there
    // is none.
    if (High & (Stop ^ (Stop - 1)))
      break;
    if (Stop)
      return {Begin + lowestBit(Stop), true};
    Begin += 16;
  }
  return scanUtf8StringRun(Begin, End);
}

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_BYTESCAN_H
