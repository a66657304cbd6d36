//===- node/src/JsStrings.h - Strings in and out of JavaScript --*- C++ -*-===//
//
/// \file
/// JavaScript strings to UTF-8 and back, copied out and in as V8 keeps
/// them: a one-byte string as its Latin-1 bytes, a two-byte one as its
/// UTF-16 units, a result one byte a character whenever it can be.
/// Node-API's own UTF-8 functions go through V8's UTF-8 writer and reader,
/// which here take 10 to 50 times as long as the library's whole reading
/// and writing of a text; the library's conversions (core/Utf16Text.h)
/// take sixteen units or bytes a step. napi_get_value_string_utf8 also turns a lone surrogate
/// into U+FFFD without saying so; here it keeps its own three bytes (as
/// WTF-8 does), which the library refuses at that byte ("invalid Unicode
/// scalar value").
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_NODE_JSSTRINGS_H
#define QXLOWER_NODE_JSSTRINGS_H

#include "AddonState.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/StringRef.h"

#include <node_api.h>

namespace qxlower {
namespace node {

/// The UTF-8 bytes of the string \p Value, lone surrogates as their own
/// three bytes; in the state's scratch buffers, valid until the next call.
llvm::StringRef readJsString(napi_env Env, AddonState &State, napi_value Value);

/// Sets \p Utf8 to the UTF-8 of \p Units, in \p Scratch; false when a lone
/// surrogate is among them.
bool validUtf8Of(llvm::ArrayRef<uint16_t> Units, ScratchBuffer<char> &Scratch,
                 llvm::StringRef &Utf8);

/// A string's characters as V8 keeps them: the UTF-8 of a one-byte
/// (Latin-1) string, the UTF-16 units of a two-byte one.
struct JsStringPiece {
  llvm::StringRef utf8;
  llvm::ArrayRef<uint16_t> utf16;
  bool isUtf16 = false;
};

/// The characters of the string \p Value, in the state's piece buffers
/// (not those that readJsString returns), valid until the next piece.
JsStringPiece readJsStringPiece(AddonState &State, napi_value Value);

/// The JavaScript string of the valid UTF-8 text \p Utf8.
napi_value makeJsString(napi_env Env, AddonState &State, llvm::StringRef Utf8);

} // namespace node
} // namespace qxlower

#endif // QXLOWER_NODE_JSSTRINGS_H
