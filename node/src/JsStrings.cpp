//===- node/src/JsStrings.cpp - Strings in and out of JavaScript ----------===//
//
/// \file
/// A string argument is read through V8's own API where that is a copy: a
/// one-byte string (V8 keeps Latin-1 strings one byte a character) is
/// copied out as Latin-1 and widened to UTF-8 here, a two-byte string
/// copied out as UTF-16 units. A result is made one byte a character
/// whenever its characters are all Latin-1, and a large one is an external
/// string over memory of the addon's: V8 puts a large string of its own in
/// fresh pages of its large-object space on every call, and each page's
/// first touch is a page fault, which costs more here than the text's
/// whole reading. Node.js makes its own large strings (Buffer's latin1Slice,
/// ucs2Slice) the same way.
///
/// A napi_value is the address of a V8 handle's slot, as a v8::Local is
/// (Node.js's own Node-API converts the two that way); the addon is built
/// against the installed Node.js's headers, so V8's API is the one of the
/// Node.js that loads it.
//
//===----------------------------------------------------------------------===//

#include "JsStrings.h"

#include <v8.h>

#include <cstdint>
#include <cstring>
#include <memory>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::node;

static_assert(sizeof(napi_value) == sizeof(v8::Local<v8::Value>),
              "a napi_value is a V8 handle");

static v8::Local<v8::Value> toV8(napi_value Value) {
  v8::Local<v8::Value> Local;
  std::memcpy(static_cast<void *>(&Local), &Value, sizeof(Value));
  return Local;
}

static napi_value fromV8(v8::Local<v8::Value> Local) {
  napi_value Value;
  std::memcpy(&Value, static_cast<void *>(&Local), sizeof(Value));
  return Value;
}

static bool isHighSurrogate(uint32_t Unit) {
  return Unit >= 0xD800 && Unit <= 0xDBFF;
}
static bool isLowSurrogate(uint32_t Unit) {
  return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

/// The length of the run of ASCII bytes that starts \p Data.
static size_t asciiPrefix(const char *Data, size_t Size) {
  size_t I = 0;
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

/// Writes \p Count Latin-1 bytes as UTF-8 into \p Out, which has room for
/// two bytes a character. Returns the length written.
static size_t latin1ToUtf8(const char *Latin1, size_t Count, char *Out) {
  char *Start = Out;
  size_t I = 0;
  while (I != Count) {
    // Eight ASCII bytes at a time.
    if (Count - I >= 8) {
      uint64_t Eight;
      std::memcpy(&Eight, Latin1 + I, sizeof(Eight));
      if ((Eight & 0x8080808080808080ULL) == 0) {
        std::memcpy(Out, &Eight, sizeof(Eight));
        Out += 8;
        I += 8;
        continue;
      }
    }
    uint32_t Code = static_cast<unsigned char>(Latin1[I++]);
    if (Code < 0x80) {
      *Out++ = static_cast<char>(Code);
      continue;
    }
    *Out++ = static_cast<char>(0xC0 | (Code >> 6));
    *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
  }
  return Out - Start;
}

/// Writes \p Count UTF-16 units as UTF-8 into \p Out, which has room for
/// three bytes a unit; a lone surrogate is written as its own three bytes,
/// and sets \p Lone. Returns the length written.
static size_t utf16ToUtf8(const char16_t *Units, size_t Count, char *Out,
                          bool &Lone) {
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
    if (Code >= 0xD800 && Code <= 0xDFFF)
      Lone = true;
    *Out++ = static_cast<char>(0xE0 | (Code >> 12));
    *Out++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
  }
  return Out - Start;
}

/// The UTF-8 form of the one-byte string \p String of \p Length characters:
/// copied out as Latin-1 into \p Latin1, and, unless it is all ASCII,
/// widened into \p Utf8.
static StringRef readOneByteString(v8::Isolate *Isolate,
                                   v8::Local<v8::String> String, size_t Length,
                                   ScratchBuffer<char> &Latin1Room,
                                   ScratchBuffer<char> &Utf8Room) {
  char *Latin1 = Latin1Room.reserve(Length + 1);
  String->WriteOneByte(Isolate, reinterpret_cast<uint8_t *>(Latin1), 0, -1,
                       v8::String::NO_NULL_TERMINATION);
  size_t Ascii = asciiPrefix(Latin1, Length);
  if (Ascii == Length)
    return StringRef(Latin1, Length);
  char *Utf8 = Utf8Room.reserve(Length * 2 + 1);
  std::memcpy(Utf8, Latin1, Ascii);
  return StringRef(
      Utf8, Ascii + latin1ToUtf8(Latin1 + Ascii, Length - Ascii, Utf8 + Ascii));
}

StringRef qxlower::node::readJsString(napi_env Env, AddonState &State,
                                      napi_value Value) {
  v8::Isolate *Isolate = v8::Isolate::GetCurrent();
  v8::Local<v8::String> String = toV8(Value).As<v8::String>();
  size_t Length = String->Length();
  if (String->IsOneByte())
    return readOneByteString(Isolate, String, Length, State.latin1, State.utf8);
  char16_t *Utf16 = State.utf16.reserve(Length + 1);
  String->Write(Isolate, reinterpret_cast<uint16_t *>(Utf16), 0, -1,
                v8::String::NO_NULL_TERMINATION);
  char *Utf8 = State.utf8.reserve(Length * 3 + 1);
  bool Lone = false;
  return StringRef(Utf8, utf16ToUtf8(Utf16, Length, Utf8, Lone));
}

bool qxlower::node::validUtf8Of(ArrayRef<uint16_t> Units,
                                ScratchBuffer<char> &Scratch, StringRef &Utf8) {
  char *Out = Scratch.reserve(Units.size() * 3 + 1);
  bool Lone = false;
  Utf8 = StringRef(Out,
                   utf16ToUtf8(reinterpret_cast<const char16_t *>(Units.data()),
                               Units.size(), Out, Lone));
  return !Lone;
}

JsStringPiece qxlower::node::readJsStringPiece(AddonState &State,
                                               napi_value Value) {
  v8::Isolate *Isolate = v8::Isolate::GetCurrent();
  v8::Local<v8::String> String = toV8(Value).As<v8::String>();
  size_t Length = String->Length();
  JsStringPiece Piece;
  if (String->IsOneByte()) {
    Piece.utf8 = readOneByteString(Isolate, String, Length, State.pieceLatin1,
                                   State.pieceUtf8);
    return Piece;
  }
  char16_t *Utf16 = State.pieceUtf16.reserve(Length + 1);
  String->Write(Isolate, reinterpret_cast<uint16_t *>(Utf16), 0, -1,
                v8::String::NO_NULL_TERMINATION);
  Piece.utf16 =
      ArrayRef<uint16_t>(reinterpret_cast<const uint16_t *>(Utf16), Length);
  Piece.isUtf16 = true;
  return Piece;
}

/// From this many bytes of characters on, a result is an external string.
/// Below it V8 makes it in its young generation, cheaply; V8's large-object
/// space starts at 128 KiB.
static constexpr size_t ExternalStringBytes = size_t(64) << 10;

namespace {
/// The characters of an external string, in a block of the environment's
/// StringBlocks, told to V8's collector as memory held outside its heap
/// while the string lives.
template <typename Base, typename Char> class OwnedCharacters : public Base {
public:
  OwnedCharacters(v8::Isolate *Isolate, std::shared_ptr<StringBlocks> Blocks,
                  const Char *Data, size_t Count)
      : isolate(Isolate), blocks(std::move(Blocks)),
        block(blocks->take(Count * sizeof(Char))), count(Count) {
    std::memcpy(block.bytes.get(), Data, Count * sizeof(Char));
    isolate->AdjustAmountOfExternalAllocatedMemory(
        static_cast<int64_t>(block.capacity));
  }
  ~OwnedCharacters() override {
    isolate->AdjustAmountOfExternalAllocatedMemory(
        -static_cast<int64_t>(block.capacity));
    blocks->give(std::move(block));
  }
  const Char *data() const override {
    return reinterpret_cast<const Char *>(block.bytes.get());
  }
  size_t length() const override { return count; }

private:
  v8::Isolate *isolate;
  std::shared_ptr<StringBlocks> blocks;
  StringBlock block;
  size_t count;
};
using OwnedLatin1 =
    OwnedCharacters<v8::String::ExternalOneByteStringResource, char>;
using OwnedUtf16 =
    OwnedCharacters<v8::String::ExternalStringResource, uint16_t>;
} // namespace

/// The one-byte string of the \p Count Latin-1 characters \p Latin1.
static napi_value makeLatin1String(napi_env Env, AddonState &State,
                                   const char *Latin1, size_t Count) {
  if (Count >= ExternalStringBytes) {
    v8::Isolate *Isolate = v8::Isolate::GetCurrent();
    v8::Local<v8::String> String;
    if (v8::String::NewExternalOneByte(
            Isolate,
            new OwnedLatin1(Isolate, State.stringBlocks, Latin1, Count))
            .ToLocal(&String))
      return fromV8(String);
    // V8 disposed of the characters; a string that long fails below too,
    // with V8's own error.
  }
  napi_value Result;
  napi_create_string_latin1(Env, Latin1, Count, &Result);
  return Result;
}

/// The two-byte string of the \p Count UTF-16 units \p Units.
static napi_value makeUtf16String(napi_env Env, AddonState &State,
                                  const char16_t *Units, size_t Count) {
  if (Count * 2 >= ExternalStringBytes) {
    v8::Isolate *Isolate = v8::Isolate::GetCurrent();
    v8::Local<v8::String> String;
    if (v8::String::NewExternalTwoByte(
            Isolate,
            new OwnedUtf16(Isolate, State.stringBlocks,
                           reinterpret_cast<const uint16_t *>(Units), Count))
            .ToLocal(&String))
      return fromV8(String);
  }
  napi_value Result;
  napi_create_string_utf16(Env, Units, Count, &Result);
  return Result;
}

/// Writes the UTF-8 text \p Bytes (\p Size bytes) as Latin-1 into \p Out
/// while its characters are Latin-1 (leads C2 and C3). Returns the number
/// of bytes read: \p Size unless a character beyond U+00FF stopped it.
static size_t utf8ToLatin1(const unsigned char *Bytes, size_t Size, char *Out,
                           size_t &Written) {
  size_t I = 0, Count = 0;
  while (I != Size) {
    if (Size - I >= 8) {
      uint64_t Eight;
      std::memcpy(&Eight, Bytes + I, sizeof(Eight));
      if ((Eight & 0x8080808080808080ULL) == 0) {
        std::memcpy(Out + Count, &Eight, sizeof(Eight));
        Count += 8;
        I += 8;
        continue;
      }
    }
    unsigned char Lead = Bytes[I];
    if (Lead < 0x80) {
      Out[Count++] = static_cast<char>(Lead);
      ++I;
      continue;
    }
    if (Lead > 0xC3)
      break;
    Out[Count++] =
        static_cast<char>(((Lead & 0x03) << 6) | (Bytes[I + 1] & 0x3F));
    I += 2;
  }
  Written = Count;
  return I;
}

napi_value qxlower::node::makeJsString(napi_env Env, AddonState &State,
                                       StringRef Utf8) {
  const unsigned char *Bytes =
      reinterpret_cast<const unsigned char *>(Utf8.data());
  size_t Size = Utf8.size();
  size_t Ascii = asciiPrefix(Utf8.data(), Size);
  // ASCII is Latin-1 as it is.
  if (Ascii == Size)
    return makeLatin1String(Env, State, Utf8.data(), Size);
  // At most one Latin-1 character a UTF-8 byte.
  char *Latin1 = State.latin1.reserve(Size);
  std::memcpy(Latin1, Bytes, Ascii);
  size_t Latin1Count = 0;
  size_t Read = Ascii + utf8ToLatin1(Bytes + Ascii, Size - Ascii,
                                     Latin1 + Ascii, Latin1Count);
  if (Read == Size)
    return makeLatin1String(Env, State, Latin1, Ascii + Latin1Count);

  // A character beyond U+00FF: UTF-16, at most one unit a UTF-8 byte.
  char16_t *Out = State.utf16.reserve(Size);
  size_t Count = 0;
  for (size_t I = 0, End = Ascii + Latin1Count; I != End; ++I)
    Out[Count++] = static_cast<unsigned char>(Latin1[I]);
  for (size_t I = Read; I != Size;) {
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
  return makeUtf16String(Env, State, Out, Count);
}
