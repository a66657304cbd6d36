//===- node/src/ErrorMapping.cpp - Library errors as exceptions -----------===//

#include "ErrorMapping.h"

#include "canonical_json/FaultKind.h"
#include "canonical_json/StrictJsonError.h"

#include <optional>
#include <string>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::node;

// Turns a library error into a pending JavaScript exception. The handler copies kind, message and
// position into locals, because the error is destroyed once handled; the JavaScript values are
// made from those locals afterwards. Both ways out return undefined with the exception left
// pending.
Napi::Value qxlower::node::throwLibraryError(Napi::Env Env,
                                             Napi::FunctionReference &Factory,
                                             Error E) {
  std::string Kind = "unknown";
  std::string Message;
  bool Positioned = false;
  uint64_t ByteOffset = 0, LineNumber = 0, ColumnNumber = 0;
  handleAllErrors(std::move(E), [&](const ErrorInfoBase &Info) {
    // The first fault names the refusal; the library makes one at a time.
    if (!Message.empty())
      return;
    // An error without a known fault kind keeps "unknown".
    if (std::optional<FaultKind> Found = faultKind(Info))
      Kind = faultName(*Found).str();
    Message = faultText(Info);
    if (!Info.isA<StrictJsonError>())
      return;
    const auto &Reader = static_cast<const StrictJsonError &>(Info);
    // A separate flag is needed because offset 0 is a real position; without it the three values
    // stay undefined.
    Positioned = true;
    ByteOffset = Reader.offset();
    LineNumber = Reader.line();
    ColumnNumber = Reader.column();
  });
  Napi::Value Undefined = Env.Undefined();
  Napi::Value Offset = Undefined, Line = Undefined, Column = Undefined;
  if (Positioned) {
    // A JavaScript number is a double, so a position is exact up to 2^53.
    Offset = Napi::Number::New(Env, static_cast<double>(ByteOffset));
    Line = Napi::Number::New(Env, static_cast<double>(LineNumber));
    Column = Napi::Number::New(Env, static_cast<double>(ColumnNumber));
  }
  // The addon loaded without index.js has no factory: a plain Error.
  if (Factory.IsEmpty()) {
    Napi::Error::New(Env, Message).ThrowAsJavaScriptException();
    return Undefined;
  }
  Napi::Value Error =
      Factory.Call({Napi::String::New(Env, Kind),
                    Napi::String::New(Env, Message), Offset, Line, Column});
  // If the factory itself threw, its exception is already pending and must not be thrown over.
  if (!Env.IsExceptionPending())
    Napi::Error(Env, Error).ThrowAsJavaScriptException();
  return Undefined;
}
