//===- node/src/TextRoad.cpp - canonicalizeText and isCanonical -----------===//
//
/// \file
/// JSON text to canonical text through the library's strict reader, with no
/// JavaScript value made: a string gives a string, a Buffer or Uint8Array a
/// Buffer.
//
//===----------------------------------------------------------------------===//

#include "AddonState.h"
#include "ErrorMapping.h"
#include "JsStrings.h"
#include "TextInput.h"

using namespace llvm;
using namespace qxlower;
using namespace qxlower::node;

/// canonicalizeText(text, packedOptions?) -> string | Buffer.
Napi::Value AddonState::canonicalizeText(const Napi::CallbackInfo &Info) {
  Napi::Env Env = Info.Env();
  CallSettings Settings;
  if (!readSettings(Env, Info[1], Settings))
    return Env.Undefined();
  TextBytes Text;
  if (!readText(Env, *this, Info[0], "canonicalizeText", Text))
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
