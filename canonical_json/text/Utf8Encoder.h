//===- canonical_json/text/Utf8Encoder.h - A code point's bytes -*- C++ -*-===//
//
/// \file
/// encodeUtf8: the UTF-8 bytes of one Unicode scalar value, inline, for
/// the escapes the strict reader decodes one at a time.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TEXT_UTF8ENCODER_H
#define QXLOWER_CANONICAL_JSON_TEXT_UTF8ENCODER_H

#include <cstddef>
#include <cstdint>

namespace qxlower {
namespace detail {

/// Writes the UTF-8 bytes of \p CodePoint, a Unicode scalar value, to
/// \p Out and returns how many there are, 1 to 4.
inline size_t encodeUtf8(uint32_t CodePoint, char Out[4]) {
  if (CodePoint < 0x80) {
    Out[0] = char(CodePoint);
    return 1;
  }
  if (CodePoint < 0x800) {
    Out[0] = char(0xC0 | CodePoint >> 6);
    Out[1] = char(0x80 | (CodePoint & 0x3F));
    return 2;
  }
  if (CodePoint < 0x10000) {
    Out[0] = char(0xE0 | CodePoint >> 12);
    Out[1] = char(0x80 | ((CodePoint >> 6) & 0x3F));
    Out[2] = char(0x80 | (CodePoint & 0x3F));
    return 3;
  }
  Out[0] = char(0xF0 | CodePoint >> 18);
  Out[1] = char(0x80 | ((CodePoint >> 12) & 0x3F));
  Out[2] = char(0x80 | ((CodePoint >> 6) & 0x3F));
  Out[3] = char(0x80 | (CodePoint & 0x3F));
  return 4;
}

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_UTF8ENCODER_H
