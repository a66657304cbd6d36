//===- node/src/JsStrings.cpp - Strings in and out of JavaScript ----------===//

#include "JsStrings.h"

#include <cstdint>
#include <cstring>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::node;

static bool isHighSurrogate(uint32_t Unit) {
  return Unit >= 0xD800 && Unit <= 0xDBFF;
}
static bool isLowSurrogate(uint32_t Unit) {
  return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

/// Writes \p Count UTF-16 units as UTF-8 into \p Out, which has room for
/// three bytes a unit; a lone surrogate is written as its own three bytes.
/// Returns the length written.
static size_t utf16ToUtf8(const char16_t *Units, size_t Count, char *Out) {
  char *Start = Out;
  size_t I = 0;
  while (I != Count) {
    // Four ASCII units at a time.
    if (Count - I >= 4) {
      uint64_t Four;
      std::memcpy(&Four, Units + I, sizeof(Four));
      if ((Four & 0xFF80FF80FF80FF80ULL) == 0) {
        Out[0] = static_cast<char>(Units[I]);
        Out[1] = static_cast<char>(Units[I + 1]);
        Out[2] = static_cast<char>(Units[I + 2]);
        Out[3] = static_cast<char>(Units[I + 3]);
        Out += 4;
        I += 4;
        continue;
      }
    }
    uint32_t Code = Units[I++];
    if (Code < 0x80) {
      *Out++ = static_cast<char>(Code);
      continue;
    }
    if (Code < 0x800) {
      *Out++ = static_cast<char>(0xC0 | (Code >> 6));
      *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
      continue;
    }
    if (isHighSurrogate(Code) && I != Count && isLowSurrogate(Units[I])) {
      Code = 0x10000 + ((Code - 0xD800) << 10) + (Units[I++] - 0xDC00);
      *Out++ = static_cast<char>(0xF0 | (Code >> 18));
      *Out++ = static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
      *Out++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
      *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
      continue;
    }
    *Out++ = static_cast<char>(0xE0 | (Code >> 12));
    *Out++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
  }
  return Out - Start;
}

StringRef qxlower::node::readJsString(napi_env Env, AddonState &State,
                                      napi_value Value) {
  size_t Units = 0;
  napi_get_value_string_utf16(Env, Value, nullptr, 0, &Units);
  char16_t *Utf16 = State.utf16.reserve(Units + 1);
  napi_get_value_string_utf16(Env, Value, Utf16, Units + 1, &Units);
  char *Utf8 = State.utf8.reserve(Units * 3 + 1);
  return StringRef(Utf8, utf16ToUtf8(Utf16, Units, Utf8));
}

/// The length of the run of ASCII bytes that starts \p Text.
static size_t asciiPrefix(StringRef Text) {
  const char *Data = Text.data();
  size_t Size = Text.size(), I = 0;
  for (; Size - I >= 8; I += 8) {
    uint64_t Eight;
    std::memcpy(&Eight, Data + I, sizeof(Eight));
    if (Eight & 0x8080808080808080ULL)
      break;
  }
  while (I != Size && static_cast<unsigned char>(Data[I]) < 0x80)
    ++I;
  return I;
}

napi_value qxlower::node::makeJsString(napi_env Env, AddonState &State,
                                       StringRef Utf8) {
  napi_value Result;
  size_t Ascii = asciiPrefix(Utf8);
  if (Ascii == Utf8.size()) {
    // ASCII is Latin-1: V8 copies the bytes into a one-byte string.
    napi_create_string_latin1(Env, Utf8.data(), Utf8.size(), &Result);
    return Result;
  }
  // At most one UTF-16 unit a UTF-8 byte.
  char16_t *Out = State.utf16.reserve(Utf8.size());
  const unsigned char *Bytes =
      reinterpret_cast<const unsigned char *>(Utf8.data());
  size_t Count = 0;
  for (size_t I = 0; I != Ascii; ++I)
    Out[Count++] = Bytes[I];
  for (size_t I = Ascii, Size = Utf8.size(); I != Size;) {
    uint32_t Lead = Bytes[I];
    if (Lead < 0x80) {
      Out[Count++] = static_cast<char16_t>(Lead);
      ++I;
    } else if (Lead < 0xE0) {
      Out[Count++] =
          static_cast<char16_t>(((Lead & 0x1F) << 6) | (Bytes[I + 1] & 0x3F));
      I += 2;
    } else if (Lead < 0xF0) {
      Out[Count++] = static_cast<char16_t>(((Lead & 0x0F) << 12) |
                                           ((Bytes[I + 1] & 0x3F) << 6) |
                                           (Bytes[I + 2] & 0x3F));
      I += 3;
    } else {
      uint32_t Code = ((Lead & 0x07) << 18) | ((Bytes[I + 1] & 0x3F) << 12) |
                      ((Bytes[I + 2] & 0x3F) << 6) | (Bytes[I + 3] & 0x3F);
      Code -= 0x10000;
      Out[Count++] = static_cast<char16_t>(0xD800 + (Code >> 10));
      Out[Count++] = static_cast<char16_t>(0xDC00 + (Code & 0x3FF));
      I += 4;
    }
  }
  napi_create_string_utf16(Env, Out, Count, &Result);
  return Result;
}
