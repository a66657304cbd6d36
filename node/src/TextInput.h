//===- node/src/TextInput.h - A text argument's bytes -----------*- C++ -*-===//
//
/// \file
/// The UTF-8 bytes of a text argument: a Buffer or Uint8Array as it is, a
/// string in UTF-8 as readJsString writes it (a lone surrogate as its own
/// three bytes, which the strict reader refuses at that byte).
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_NODE_TEXTINPUT_H
#define QXLOWER_NODE_TEXTINPUT_H

#include "AddonState.h"

#include "llvm/ADT/StringRef.h"

#include <napi.h>

namespace qxlower {
namespace node {

/// A text argument read.
struct TextBytes {
  llvm::StringRef bytes;
  /// A string, as opposed to a Buffer or Uint8Array.
  bool isString = false;
};

/// Reads \p Value into \p Text, using the state's scratch buffers for a
/// string. Throws a TypeError naming \p Function and returns false for what
/// is not a string, Buffer or Uint8Array.
bool readText(Napi::Env Env, AddonState &State, Napi::Value Value,
              const char *Function, TextBytes &Text);

} // namespace node
} // namespace qxlower

#endif // QXLOWER_NODE_TEXTINPUT_H
