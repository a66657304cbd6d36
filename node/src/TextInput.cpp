//===- node/src/TextInput.cpp - A text argument's bytes -------------------===//

#include "TextInput.h"

#include <cstring>
#include <string>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::node;

/// What napi_get_value_string_utf8 writes for a lone surrogate.
static constexpr StringLiteral ReplacementCharacter = "\xEF\xBF\xBD";

static bool isHighSurrogate(char16_t Unit) {
  return Unit >= 0xD800 && Unit <= 0xDBFF;
}
static bool isLowSurrogate(char16_t Unit) {
  return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

/// Writes \p Units as UTF-8 into \p Out, which has room for three bytes a
/// unit; a lone surrogate is written as its own three bytes. Returns the
/// length written.
static size_t writeWtf8(const char16_t *Units, size_t Count, char *Out) {
  char *Start = Out;
  for (size_t I = 0; I != Count; ++I) {
    uint32_t Code = Units[I];
    if (isHighSurrogate(Units[I]) && I + 1 != Count &&
        isLowSurrogate(Units[I + 1])) {
      Code = 0x10000 + ((Code - 0xD800) << 10) + (Units[I + 1] - 0xDC00);
      ++I;
    }
    if (Code < 0x80) {
      *Out++ = static_cast<char>(Code);
    } else if (Code < 0x800) {
      *Out++ = static_cast<char>(0xC0 | (Code >> 6));
      *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
      *Out++ = static_cast<char>(0xE0 | (Code >> 12));
      *Out++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
      *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
    } else {
      *Out++ = static_cast<char>(0xF0 | (Code >> 18));
      *Out++ = static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
      *Out++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
      *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
    }
  }
  return Out - Start;
}

bool qxlower::node::readText(Napi::Env Env, AddonState &State,
                             Napi::Value Value, const char *Function,
                             TextBytes &Text) {
  napi_env RawEnv = Env;
  napi_value Raw = Value;
  if (Value.IsString()) {
    size_t Units = 0;
    napi_get_value_string_utf16(RawEnv, Raw, nullptr, 0, &Units);
    // Three UTF-8 bytes at most for each UTF-16 unit, and the final NUL.
    size_t Room = Units * 3 + 1;
    char *Bytes = State.utf8.reserve(Room);
    size_t Length = 0;
    napi_get_value_string_utf8(RawEnv, Raw, Bytes, Room, &Length);
    Text.bytes = StringRef(Bytes, Length);
    Text.isString = true;
    // U+FFFD may stand for itself, or for a lone surrogate: look at the
    // string's own units only then.
    if (Text.bytes.find(ReplacementCharacter) == StringRef::npos)
      return true;
    char16_t *Utf16 = State.utf16.reserve(Units + 1);
    napi_get_value_string_utf16(RawEnv, Raw, Utf16, Units + 1, &Units);
    Text.bytes = StringRef(Bytes, writeWtf8(Utf16, Units, Bytes));
    return true;
  }
  if (Value.IsTypedArray()) {
    Napi::TypedArray Array = Value.As<Napi::TypedArray>();
    if (Array.TypedArrayType() == napi_uint8_array) {
      Napi::Uint8Array Bytes = Value.As<Napi::Uint8Array>();
      Text.bytes = StringRef(reinterpret_cast<const char *>(Bytes.Data()),
                             Bytes.ElementLength());
      Text.isString = false;
      return true;
    }
  }
  std::string Message = std::string(Function) +
                        ": the text must be a string, a Buffer or a "
                        "Uint8Array";
  Napi::TypeError::New(Env, Message).ThrowAsJavaScriptException();
  return false;
}
