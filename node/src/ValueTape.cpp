//===- node/src/ValueTape.cpp - A JavaScript value to canonical text ------===//
//
/// \file
/// canonicalizeTape: the pieces of a value that lib/walk.js gathered, fed to
/// the library's CanonicalJsonBuilder, which sorts the members, refuses
/// what has no canonical text (NaN, infinities, negative zero unless
/// allowed, lone surrogates, the limits) and writes the text.
//
//===----------------------------------------------------------------------===//

#include "ValueTape.h"
#include "AddonState.h"
#include "ErrorMapping.h"
#include "JsStrings.h"

#include "llvm/ADT/ArrayRef.h"

#include <algorithm>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::node;

static Error brokenTape() {
  return createStringError(inconvertibleErrorCode(),
                           "the value's tape was not made by walk.js");
}

namespace {
/// The tape being read.
struct TapeReader {
  CanonicalJsonBuilder &builder;
  napi_env env;
  AddonState &state;
  /// The long strings, an array (or undefined when there are none).
  napi_value longStrings;
  ArrayRef<int32_t> ops;
  ArrayRef<double> numbers;
  ArrayRef<uint16_t> units;
  size_t nextOp = 0, nextNumber = 0, nextUnit = 0;

  /// The string or name whose length is the next operation: a run of the
  /// joined units, or (a negative length, -1 - index) a long string of its
  /// own.
  Error text(bool IsName) {
    if (nextOp == ops.size())
      return brokenTape();
    int64_t Length = ops[nextOp++];
    if (Length < 0)
      return longText(-1 - Length, IsName);
    if (static_cast<size_t>(Length) > units.size() - nextUnit)
      return brokenTape();
    ArrayRef<uint16_t> Units = units.slice(nextUnit, Length);
    nextUnit += Length;
    return utf16Text(Units, IsName);
  }

  /// A string or name of UTF-16 units, given to the builder as UTF-8 (its
  /// faster road), or as they are when a lone surrogate is among them, for
  /// the builder's own refusal.
  Error utf16Text(ArrayRef<uint16_t> Units, bool IsName) {
    StringRef Utf8;
    if (validUtf8Of(Units, state.pieceUtf8, Utf8))
      return IsName ? builder.memberName(Utf8) : builder.string(Utf8);
    return IsName ? builder.memberName(Units) : builder.string(Units);
  }

  /// The long string \p Index, read from V8 as it keeps it.
  Error longText(int64_t Index, bool IsName) {
    napi_value Element;
    napi_valuetype Type;
    if (napi_get_element(env, longStrings, static_cast<uint32_t>(Index),
                         &Element) != napi_ok ||
        napi_typeof(env, Element, &Type) != napi_ok || Type != napi_string)
      return brokenTape();
    JsStringPiece Piece = readJsStringPiece(state, Element);
    if (Piece.isUtf16)
      return utf16Text(Piece.utf16, IsName);
    return IsName ? builder.memberName(Piece.utf8) : builder.string(Piece.utf8);
  }

  /// Feeds the next operation to the builder.
  Error step() {
    switch (static_cast<TapeOp>(ops[nextOp++])) {
    case TapeOp::Null:
      return builder.null();
    case TapeOp::False:
      return builder.boolean(false);
    case TapeOp::True:
      return builder.boolean(true);
    case TapeOp::Number:
      if (nextNumber == numbers.size())
        return brokenTape();
      return builder.number(numbers[nextNumber++]);
    case TapeOp::String:
      return text(/*IsName=*/false);
    case TapeOp::MemberName:
      return text(/*IsName=*/true);
    case TapeOp::BeginObject:
      return builder.beginObject();
    case TapeOp::EndObject:
      return builder.endObject();
    case TapeOp::BeginArray:
      return builder.beginArray();
    case TapeOp::EndArray:
      return builder.endArray();
    }
    return brokenTape();
  }

  /// Feeds the whole tape; the first fault ends it.
  Error feed() {
    while (nextOp != ops.size())
      if (Error E = step())
        return E;
    return Error::success();
  }
};
} // namespace

/// canonicalizeTape(ops, opCount, numbers, strings, packedOptions?,
/// longStrings?) -> string.
Napi::Value AddonState::canonicalizeTape(const Napi::CallbackInfo &Info) {
  Napi::Env Env = Info.Env();
  CallSettings Settings;
  if (!readSettings(Env, Info[4], Settings))
    return Env.Undefined();
  // One query of each typed array: a tiny value's call is mostly this.
  napi_env RawEnv = Env;
  napi_typedarray_type OpsType, NumbersType;
  size_t OpsLength = 0, NumbersLength = 0;
  void *OpsData = nullptr, *NumbersData = nullptr;
  int64_t OpCount = 0;
  napi_value Strings = Info[3];
  napi_valuetype StringsType;
  if (napi_get_typedarray_info(RawEnv, Info[0], &OpsType, &OpsLength, &OpsData,
                               nullptr, nullptr) != napi_ok ||
      napi_get_typedarray_info(RawEnv, Info[2], &NumbersType, &NumbersLength,
                               &NumbersData, nullptr, nullptr) != napi_ok ||
      napi_get_value_int64(RawEnv, Info[1], &OpCount) != napi_ok ||
      napi_typeof(RawEnv, Strings, &StringsType) != napi_ok ||
      OpsType != napi_int32_array || NumbersType != napi_float64_array ||
      StringsType != napi_string || OpCount < 0) {
    // A failed query leaves an exception pending only for a bad argument.
    if (!Env.IsExceptionPending())
      Napi::TypeError::New(Env, "the value's tape was not made by walk.js")
          .ThrowAsJavaScriptException();
    return Env.Undefined();
  }
  size_t Ops = std::min(static_cast<size_t>(OpCount), OpsLength);

  size_t UnitCount = 0;
  napi_get_value_string_utf16(RawEnv, Strings, nullptr, 0, &UnitCount);
  char16_t *Units = utf16.reserve(UnitCount + 1);
  napi_get_value_string_utf16(RawEnv, Strings, Units, UnitCount + 1,
                              &UnitCount);

  CanonicalJsonBuilder &Builder = builders.get(Settings);
  TapeReader Reader{
      Builder,
      RawEnv,
      *this,
      Info[5],
      ArrayRef<int32_t>(static_cast<const int32_t *>(OpsData), Ops),
      ArrayRef<double>(static_cast<const double *>(NumbersData), NumbersLength),
      ArrayRef<uint16_t>(reinterpret_cast<const uint16_t *>(Units), UnitCount)};
  Error Fed = Reader.feed();
  if (Fed) {
    trimScratch();
    Builder.reset();
    return throwLibraryError(Env, errorFactory, std::move(Fed));
  }
  Expected<StringRef> Canonical = Builder.finish();
  if (!Canonical) {
    trimScratch();
    Builder.reset();
    return throwLibraryError(Env, errorFactory, Canonical.takeError());
  }
  napi_value Result = makeJsString(Env, *this, *Canonical);
  trimScratch();
  return Napi::Value(Env, Result);
}
