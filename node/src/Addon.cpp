//===- node/src/Addon.cpp - The addon's module ----------------------------===//
//
/// \file
/// The native module of quillex-canonical-json: its functions, which
/// index.js wraps with the options' checks and the value's walk.
//
//===----------------------------------------------------------------------===//

#include "AddonState.h"

using namespace qxlower;
using namespace qxlower::node;

AddonState::AddonState(Napi::Env Env, Napi::Object Exports) {
  DefineAddon(
      Exports,
      {InstanceMethod("setErrorFactory", &AddonState::setErrorFactory),
       InstanceMethod("canonicalizeText", &AddonState::canonicalizeText),
       InstanceMethod("isCanonical", &AddonState::isCanonical),
       InstanceMethod("readTextBytes", &AddonState::readTextBytes),
       InstanceMethod("writeTextBytes", &AddonState::writeTextBytes),
       InstanceMethod("canonicalizeTape", &AddonState::canonicalizeTape)});
}

/// setErrorFactory(makeError): the function that makes a CanonicalJsonError
/// from (kind, message, offset, line, column).
Napi::Value AddonState::setErrorFactory(const Napi::CallbackInfo &Info) {
  Napi::Env Env = Info.Env();
  if (!Info[0].IsFunction()) {
    Napi::TypeError::New(Env, "setErrorFactory takes a function")
        .ThrowAsJavaScriptException();
    return Env.Undefined();
  }
  errorFactory = Napi::Persistent(Info[0].As<Napi::Function>());
  return Env.Undefined();
}

NODE_API_ADDON(AddonState)
