//===- node/src/AddonState.h - One Node.js environment's state --*- C++ -*-===//
//
/// \file
/// AddonState: what the addon keeps for one Node.js environment (the main
/// thread, or one worker): the canonicalizers and builders, warm from call
/// to call, the scratch buffers, and the JavaScript function that makes a
/// CanonicalJsonError. An environment runs one call at a time, so nothing
/// here is shared between threads.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_NODE_ADDONSTATE_H
#define QXLOWER_NODE_ADDONSTATE_H

#include "Options.h"
#include "StringBlocks.h"

#include "canonical_json/CanonicalJsonBuilder.h"
#include "canonical_json/JsonTextCanonicalizer.h"

#include <napi.h>

#include <memory>
#include <optional>

namespace qxlower {
namespace node {

/// A buffer that grows without zero-filling, kept from call to call: a fresh
/// large buffer costs a page fault every 4 KiB, which on a virtual machine
/// can cost more than the text's whole reading. Above 64 MiB it is given
/// back after the call.
template <typename Unit> class ScratchBuffer {
public:
  /// Room for at least \p Count units; the contents are not kept.
  Unit *reserve(size_t Count) {
    if (Count > capacity) {
      data.reset(new Unit[Count]);
      capacity = Count;
    }
    return data.get();
  }
  /// Frees the room if it holds more than 64 MiB.
  void trim() {
    if (capacity * sizeof(Unit) > (size_t(64) << 20)) {
      data.reset();
      capacity = 0;
    }
  }

private:
  std::unique_ptr<Unit[]> data;
  size_t capacity = 0;
};

/// The canonicalizer or builder of one set of settings, made when first
/// asked for: one for the defaults, one for the settings seen last.
template <typename Worker> class WorkerCache {
public:
  Worker &get(const CallSettings &Settings) {
    if (Settings.isDefault()) {
      if (!defaults)
        defaults.emplace(Settings.limits, Settings.options);
      return *defaults;
    }
    if (!custom || !(customSettings == Settings)) {
      custom.reset();
      custom.emplace(Settings.limits, Settings.options);
      customSettings = Settings;
    }
    return *custom;
  }

private:
  std::optional<Worker> defaults;
  std::optional<Worker> custom;
  CallSettings customSettings;
};

/// The state of one environment.
class AddonState : public Napi::Addon<AddonState> {
public:
  AddonState(Napi::Env Env, Napi::Object Exports);

  WorkerCache<JsonTextCanonicalizer> texts;
  WorkerCache<CanonicalJsonBuilder> builders;
  /// The UTF-8 form of a string argument.
  ScratchBuffer<char> utf8;
  /// The UTF-16 form of a string argument, or of a value's joined strings.
  ScratchBuffer<char16_t> utf16;
  /// The Latin-1 form of a string argument or of a result.
  ScratchBuffer<char> latin1;
  /// The memory of the large strings returned.
  std::shared_ptr<StringBlocks> stringBlocks = std::make_shared<StringBlocks>();
  /// The characters of one long string of a value's tape.
  ScratchBuffer<char> pieceLatin1;
  ScratchBuffer<char> pieceUtf8;
  ScratchBuffer<char16_t> pieceUtf16;
  /// Frees the scratch buffers that hold more than 64 MiB.
  void trimScratch() {
    utf8.trim();
    utf16.trim();
    latin1.trim();
    pieceLatin1.trim();
    pieceUtf8.trim();
    pieceUtf16.trim();
  }
  /// (kind, message, offset, line, column) -> a CanonicalJsonError.
  Napi::FunctionReference errorFactory;
  /// The canonicalizer that readTextBytes left a text read in, for
  /// writeTextBytes; null otherwise.
  JsonTextCanonicalizer *pendingWrite = nullptr;
  size_t pendingSize = 0;

private:
  Napi::Value setErrorFactory(const Napi::CallbackInfo &Info);
  Napi::Value canonicalizeText(const Napi::CallbackInfo &Info);
  Napi::Value isCanonical(const Napi::CallbackInfo &Info);
  Napi::Value readTextBytes(const Napi::CallbackInfo &Info);
  Napi::Value writeTextBytes(const Napi::CallbackInfo &Info);
  Napi::Value canonicalizeTape(const Napi::CallbackInfo &Info);
};

} // namespace node
} // namespace qxlower

#endif // QXLOWER_NODE_ADDONSTATE_H
