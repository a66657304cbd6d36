//===- node/src/JsStrings.cpp - Strings in and out of JavaScript ----------===//
//
/// \file
/// A string argument is read through V8's own API where that is a copy: a
/// one-byte string (V8 keeps Latin-1 strings one byte a character) is
/// copied out as Latin-1, a two-byte string as UTF-16 units, and either is
/// converted to UTF-8 by the library's Utf16Text. A result's characters are
/// counted first (its UTF-16 units, and whether all are Latin-1), then written
/// once, where V8 reads them. It is made one byte a character whenever its
/// characters are all Latin-1, and a large one is an external string over
/// memory of the addon's: V8 puts a large string of its own in fresh pages of
/// its large-object space on every call, and each page's first touch is a page
/// fault, which costs more here than the text's whole reading. Node.js makes
/// its own large strings (Buffer's latin1Slice, ucs2Slice) the same way.
///
/// A napi_value is the address of a V8 handle's slot, as a v8::Local is
/// (Node.js's own Node-API converts the two that way); the addon is built
/// against the installed Node.js's headers, so V8's API is the one of the
/// Node.js that loads it.
//
//===----------------------------------------------------------------------===//

#include "JsStrings.h"

#include "canonical_json/core/Utf16Text.h"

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
  size_t Ascii = qxlower::detail::asciiPrefixLength(Latin1, Length);
  if (Ascii == Length)
    return StringRef(Latin1, Length);
  char *Utf8 = Utf8Room.reserve(Length * 2 + 1);
  std::memcpy(Utf8, Latin1, Ascii);
  return StringRef(Utf8, Ascii + qxlower::detail::latin1ToUtf8(Latin1 + Ascii,
                                                               Length - Ascii,
                                                               Utf8 + Ascii));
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
  return StringRef(Utf8,
                   qxlower::detail::utf16ToUtf8(Utf16, Length, Utf8, Lone));
}

bool qxlower::node::validUtf8Of(ArrayRef<uint16_t> Units,
                                ScratchBuffer<char> &Scratch, StringRef &Utf8) {
  char *Out = Scratch.reserve(Units.size() * 3 + 1);
  bool Lone = false;
  Utf8 = StringRef(Out, qxlower::detail::utf16ToUtf8(
                            reinterpret_cast<const char16_t *>(Units.data()),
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
/// while the string lives. They are written into room() before the string
/// is made.
template <typename Base, typename Char> class OwnedCharacters : public Base {
public:
  OwnedCharacters(v8::Isolate *Isolate, std::shared_ptr<StringBlocks> Blocks,
                  size_t Count)
      : isolate(Isolate), blocks(std::move(Blocks)),
        block(blocks->take(Count * sizeof(Char))), count(Count) {
    isolate->AdjustAmountOfExternalAllocatedMemory(
        static_cast<int64_t>(block.capacity));
  }
  ~OwnedCharacters() override {
    isolate->AdjustAmountOfExternalAllocatedMemory(
        -static_cast<int64_t>(block.capacity));
    blocks->give(std::move(block));
  }
  Char *room() { return reinterpret_cast<Char *>(block.bytes.get()); }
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

/// How a string of each width is made.
struct Latin1Kind {
  using Char = char;
  using Owned = OwnedLatin1;
  static ScratchBuffer<char> &scratch(AddonState &State) {
    return State.latin1;
  }
  static v8::MaybeLocal<v8::String> newExternal(v8::Isolate *Isolate,
                                                Owned *Characters) {
    return v8::String::NewExternalOneByte(Isolate, Characters);
  }
  static napi_status create(napi_env Env, const Char *Data, size_t Count,
                            napi_value *Result) {
    return napi_create_string_latin1(Env, Data, Count, Result);
  }
};
struct Utf16Kind {
  using Char = char16_t;
  using Owned = OwnedUtf16;
  static ScratchBuffer<char16_t> &scratch(AddonState &State) {
    return State.utf16;
  }
  static v8::MaybeLocal<v8::String> newExternal(v8::Isolate *Isolate,
                                                Owned *Characters) {
    return v8::String::NewExternalTwoByte(Isolate, Characters);
  }
  static napi_status create(napi_env Env, const Char *Data, size_t Count,
                            napi_value *Result) {
    return napi_create_string_utf16(Env, Data, Count, Result);
  }
};
} // namespace

/// The string of \p Count characters of \p Kind's width that \p Fill
/// writes into the room it is given: written where V8 will read them, an
/// external string's block from 64 KiB on, else the state's scratch
/// buffer, which V8 copies. Throws V8's RangeError for a string longer than
/// V8 allows and returns null.
template <typename Kind, typename FillFunction>
static napi_value makeString(napi_env Env, AddonState &State, size_t Count,
                             FillFunction Fill) {
  using Char = typename Kind::Char;
  if (Count > size_t(v8::String::kMaxLength)) {
    napi_throw_range_error(Env, nullptr, "Invalid string length");
    return nullptr;
  }
  napi_value Result = nullptr;
  if (Count * sizeof(Char) >= ExternalStringBytes) {
    v8::Isolate *Isolate = v8::Isolate::GetCurrent();
    auto *Characters =
        new typename Kind::Owned(Isolate, State.stringBlocks, Count);
    Fill(reinterpret_cast<Char *>(Characters->room()));
    // V8 refuses only a string beyond kMaxLength, which is not one.
    v8::Local<v8::String> String;
    if (Kind::newExternal(Isolate, Characters).ToLocal(&String))
      return fromV8(String);
  } else {
    Char *Room = Kind::scratch(State).reserve(Count + 1);
    Fill(Room);
    if (Kind::create(Env, Room, Count, &Result) == napi_ok)
      return Result;
  }
  napi_throw_error(Env, nullptr, "the result string could not be made");
  return nullptr;
}

napi_value qxlower::node::makeJsString(napi_env Env, AddonState &State,
                                       StringRef Utf8) {
  const char *Bytes = Utf8.data();
  size_t Size = Utf8.size();
  size_t Ascii = qxlower::detail::asciiPrefixLength(Bytes, Size);
  // ASCII is Latin-1 as it is: V8 copies a short one from where it is.
  if (Ascii == Size) {
    napi_value Result;
    if (Size < ExternalStringBytes &&
        napi_create_string_latin1(Env, Bytes, Size, &Result) == napi_ok)
      return Result;
    return makeString<Latin1Kind>(
        Env, State, Size, [&](char *Out) { std::memcpy(Out, Bytes, Size); });
  }
  // A result of less than 32 KiB is short whatever its width: it is
  // written into the scratch buffer, at most one character a byte, and
  // counted as it is written.
  if (Size * sizeof(char16_t) < ExternalStringBytes) {
    napi_value Result;
    napi_status Status;
    if (qxlower::detail::isLatin1Text(Bytes + Ascii, Size - Ascii)) {
      char *Room = State.latin1.reserve(Size);
      size_t Count = qxlower::detail::utf8ToLatin1(Bytes, Size, Room, Size);
      Status = napi_create_string_latin1(Env, Room, Count, &Result);
    } else {
      char16_t *Room = State.utf16.reserve(Size);
      size_t Count = qxlower::detail::utf8ToUtf16(Bytes, Size, Room, Size);
      Status = napi_create_string_utf16(Env, Room, Count, &Result);
    }
    if (Status == napi_ok)
      return Result;
    napi_throw_error(Env, nullptr, "the result string could not be made");
    return nullptr;
  }
  qxlower::detail::Utf16Size Rest =
      qxlower::detail::measureUtf16(Bytes + Ascii, Size - Ascii);
  size_t Count = Ascii + Rest.units;
  if (Rest.latin1)
    return makeString<Latin1Kind>(Env, State, Count, [&](char *Out) {
      qxlower::detail::utf8ToLatin1(Bytes, Size, Out, Count);
    });
  return makeString<Utf16Kind>(Env, State, Count, [&](char16_t *Out) {
    qxlower::detail::utf8ToUtf16(Bytes, Size, Out, Count);
  });
}
