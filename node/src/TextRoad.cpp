//===- node/src/TextRoad.cpp - canonicalizeText and isCanonical -----------===//
//
/// \file
/// JSON text to canonical text through the library's strict reader, with no
/// JavaScript value made: a string gives a string, a Buffer or Uint8Array a
/// Buffer. Bytes take two calls, the reading (which gives the canonical
/// size) and the writing into a Buffer that index.js makes between them with
/// Buffer.allocUnsafe: a small one is a slice of Node.js's pool, where
/// Node-API's napi_create_buffer_copy makes a new ArrayBuffer and its
/// Buffer, several times the whole call's cost on a small text.
//
//===----------------------------------------------------------------------===//

#include "AddonState.h"
#include "ErrorMapping.h"
#include "JsStrings.h"
#include "TextInput.h"

#include <utility>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::node;

/// Reads the arguments (text, packedOptions?) of canonicalizeText's calls
/// into \p Settings and \p Text; false, with a JavaScript exception
/// pending, if either is wrong.
static bool readTextArguments(const Napi::CallbackInfo &Info, AddonState &State,
                              CallSettings &Settings, TextBytes &Text) {
  return readSettings(Info.Env(), Info[1], Settings) &&
         readText(Info.Env(), State, Info[0], "canonicalizeText", Text);
}

/// canonicalizeText(text, packedOptions?) -> string | Buffer.
Napi::Value AddonState::canonicalizeText(const Napi::CallbackInfo &Info) {
  Napi::Env Env = Info.Env();
  CallSettings Settings;
  TextBytes Text;
  if (!readTextArguments(Info, *this, Settings, Text))
    return Env.Undefined();
  Expected<StringRef> Canonical = texts.get(Settings).canonicalize(Text.bytes);
  if (!Canonical) {
    trimScratch();
    return throwLibraryError(Env, errorFactory, Canonical.takeError());
  }
  napi_value Result;
  if (Text.isString)
    Result = makeJsString(Env, *this, *Canonical);
  else
    napi_create_buffer_copy(Env, Canonical->size(), Canonical->data(), nullptr,
                            &Result);
  trimScratch();
  return Napi::Value(Env, Result);
}

/// readTextBytes(bytes, packedOptions?) -> number: reads the Buffer or
/// Uint8Array's text and gives the size of its canonical text, which
/// writeTextBytes writes next; the bytes must stay as they are until then.
Napi::Value AddonState::readTextBytes(const Napi::CallbackInfo &Info) {
  Napi::Env Env = Info.Env();
  pendingWrite = nullptr;
  CallSettings Settings;
  TextBytes Text;
  if (!readTextArguments(Info, *this, Settings, Text))
    return Env.Undefined();
  JsonTextCanonicalizer &Canonicalizer = texts.get(Settings);
  Expected<size_t> Size = Canonicalizer.read(Text.bytes);
  if (!Size) {
    trimScratch();
    return throwLibraryError(Env, errorFactory, Size.takeError());
  }
  pendingWrite = &Canonicalizer;
  pendingSize = *Size;
  return Napi::Number::New(Env, double(*Size));
}

/// writeTextBytes(out): writes the canonical text that readTextBytes read
/// last into the Uint8Array \p out, of the size it gave.
Napi::Value AddonState::writeTextBytes(const Napi::CallbackInfo &Info) {
  Napi::Env Env = Info.Env();
  JsonTextCanonicalizer *Canonicalizer = std::exchange(pendingWrite, nullptr);
  if (!Canonicalizer || !Info[0].IsTypedArray() ||
      Info[0].As<Napi::TypedArray>().TypedArrayType() != napi_uint8_array ||
      Info[0].As<Napi::Uint8Array>().ElementLength() != pendingSize) {
    Napi::Error::New(Env, "writeTextBytes: no text read for this room")
        .ThrowAsJavaScriptException();
    return Env.Undefined();
  }
  Napi::Uint8Array Out = Info[0].As<Napi::Uint8Array>();
  Canonicalizer->write(MutableArrayRef<char>(
      reinterpret_cast<char *>(Out.Data()), Out.ElementLength()));
  trimScratch();
  return Env.Undefined();
}

/// isCanonical(text) -> boolean: whether the text is its own canonical text,
/// or that text and one LF, as a text file ends; false for a text the
/// reader refuses.
Napi::Value AddonState::isCanonical(const Napi::CallbackInfo &Info) {
  Napi::Env Env = Info.Env();
  TextBytes Text;
  if (!readText(Env, *this, Info[0], "isCanonical", Text))
    return Env.Undefined();
  Expected<StringRef> Canonical =
      texts.get(CallSettings()).canonicalize(Text.bytes);
  bool Same = false;
  if (Canonical) {
    StringRef Rest = Text.bytes;
    Same = Rest.consume_front(*Canonical) && (Rest.empty() || Rest == "\n");
  } else {
    consumeError(Canonical.takeError());
  }
  trimScratch();
  return Napi::Boolean::New(Env, Same);
}
