//===- node/src/TextInput.cpp - A text argument's bytes -------------------===//

#include "TextInput.h"
#include "JsStrings.h"

#include <string>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::node;

// Gives a text argument's bytes as a view that owns nothing: a string's lie in the state's scratch
// buffers, an array's in its own memory. Text is left untouched when the value is refused.
bool qxlower::node::readText(Napi::Env Env, AddonState &State,
                             Napi::Value Value, const char *Function,
                             TextBytes &Text) {
  if (Value.IsString()) {
    Text.bytes = readJsString(Env, State, Value);
    Text.isString = true;
    return true;
  }
  if (Value.IsTypedArray()) {
    Napi::TypedArray Array = Value.As<Napi::TypedArray>();
    // A Buffer is a Uint8Array and passes here; other typed arrays fall through to the TypeError.
    if (Array.TypedArrayType() == napi_uint8_array) {
      Napi::Uint8Array Bytes = Value.As<Napi::Uint8Array>();
      // No copy is made, so the array must stay alive and unchanged while the bytes are used.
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
