//===- bench/node-roads/Roads.cpp - Walks of a value in C++ ---------------===//
//
/// \file
/// Two roads from a JavaScript value to the library's builder that the
/// package does not take, for the benchmark to set beside the one it
/// takes (a walk in JavaScript that hands the addon a tape of pieces):
///
///   - napiWalk(value): a walk through Node-API's C functions;
///   - v8Walk(value): a walk through V8's own API, against the installed
///     Node.js's headers.
///
/// Both are bare: JSON's values alone (objects, arrays, strings, numbers,
/// booleans, null; undefined, functions and symbols left out of objects and
/// null in arrays), with no toJSON, boxed primitives or cycle check, so each
/// is a bound on what a complete walk of its road costs. Strings go to the
/// builder as UTF-16 (or Latin-1 made UTF-8), so that its refusal of a lone
/// surrogate is kept; NaN, infinities and -0 reach its number refusal.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJsonBuilder.h"
#include "canonical_json/core/Utf16Text.h"

#include "llvm/ADT/SmallVector.h"

#include <node_api.h>
#include <v8.h>

#include <cstring>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;

namespace {

/// Deeper values are refused: the walks recurse on the native stack.
constexpr unsigned MostDepth = 2000;

CanonicalJsonBuilder &builder() {
  static CanonicalJsonBuilder Builder(CanonicalJsonLimits::unlimited());
  return Builder;
}

std::vector<uint16_t> &units() {
  static std::vector<uint16_t> Units;
  return Units;
}

/// The result, or a thrown error.
napi_value finish(napi_env Env, Error Walked) {
  Expected<StringRef> Text = builder().finish();
  if (Walked) {
    consumeError(Text.takeError());
    napi_throw_error(Env, nullptr, toString(std::move(Walked)).c_str());
    return nullptr;
  }
  if (!Text) {
    napi_throw_error(Env, nullptr, toString(Text.takeError()).c_str());
    return nullptr;
  }
  napi_value Result;
  napi_create_string_utf8(Env, Text->data(), Text->size(), &Result);
  return Result;
}

Error tooDeep() {
  return createStringError(std::errc::invalid_argument, "too deep to walk");
}

// The Node-API walk.

Error napiString(napi_env Env, napi_value Value, bool Name) {
  size_t Length;
  napi_get_value_string_utf16(Env, Value, nullptr, 0, &Length);
  std::vector<uint16_t> &Units = units();
  if (Units.size() < Length + 1)
    Units.resize(Length + 1);
  napi_get_value_string_utf16(Env, Value,
                              reinterpret_cast<char16_t *>(Units.data()),
                              Length + 1, &Length);
  ArrayRef<uint16_t> Text(Units.data(), Length);
  return Name ? builder().memberName(Text) : builder().string(Text);
}

Error napiWalkValue(napi_env Env, napi_value Value, unsigned Depth) {
  napi_valuetype Type;
  napi_typeof(Env, Value, &Type);
  CanonicalJsonBuilder &B = builder();
  switch (Type) {
  case napi_null:
  case napi_undefined:
  case napi_function:
  case napi_symbol:
    return B.null();
  case napi_boolean: {
    bool Bool;
    napi_get_value_bool(Env, Value, &Bool);
    return B.boolean(Bool);
  }
  case napi_number: {
    double Number;
    napi_get_value_double(Env, Value, &Number);
    return B.number(Number);
  }
  case napi_string:
    return napiString(Env, Value, false);
  case napi_object:
    break;
  default:
    return createStringError(std::errc::invalid_argument,
                             "a value JSON does not have");
  }
  if (Depth == MostDepth)
    return tooDeep();
  bool IsArray;
  napi_is_array(Env, Value, &IsArray);
  if (IsArray) {
    if (Error Err = B.beginArray())
      return Err;
    uint32_t Length;
    napi_get_array_length(Env, Value, &Length);
    for (uint32_t I = 0; I != Length; ++I) {
      napi_value Element;
      napi_get_element(Env, Value, I, &Element);
      if (Error Err = napiWalkValue(Env, Element, Depth + 1))
        return Err;
    }
    return B.endArray();
  }
  if (Error Err = B.beginObject())
    return Err;
  napi_value Names;
  napi_get_all_property_names(
      Env, Value, napi_key_own_only,
      napi_key_filter(napi_key_enumerable | napi_key_skip_symbols),
      napi_key_numbers_to_strings, &Names);
  uint32_t Count;
  napi_get_array_length(Env, Names, &Count);
  for (uint32_t I = 0; I != Count; ++I) {
    napi_value Name, Member;
    napi_get_element(Env, Names, I, &Name);
    napi_get_property(Env, Value, Name, &Member);
    napi_valuetype MemberType;
    napi_typeof(Env, Member, &MemberType);
    if (MemberType == napi_undefined || MemberType == napi_function ||
        MemberType == napi_symbol)
      continue;
    if (Error Err = napiString(Env, Name, true))
      return Err;
    if (Error Err = napiWalkValue(Env, Member, Depth + 1))
      return Err;
  }
  return B.endObject();
}

napi_value napiWalk(napi_env Env, napi_callback_info Info) {
  size_t Count = 1;
  napi_value Value;
  napi_get_cb_info(Env, Info, &Count, &Value, nullptr, nullptr);
  return finish(Env, napiWalkValue(Env, Value, 0));
}

// The V8 walk.

v8::Local<v8::Value> toV8(napi_value Value) {
  v8::Local<v8::Value> Local;
  std::memcpy(static_cast<void *>(&Local), &Value, sizeof(Value));
  return Local;
}

Error v8String(v8::Isolate *Isolate, v8::Local<v8::String> String, bool Name) {
  int Length = String->Length();
  CanonicalJsonBuilder &B = builder();
  std::vector<uint16_t> &Units = units();
  if (Units.size() < size_t(Length) * 2 + 1)
    Units.resize(size_t(Length) * 2 + 1);
  if (String->IsOneByte()) {
    // Latin-1 holds no surrogate: it goes as UTF-8.
    char *Latin1 = reinterpret_cast<char *>(Units.data());
    String->WriteOneByte(Isolate, reinterpret_cast<uint8_t *>(Latin1), 0,
                         Length, v8::String::NO_NULL_TERMINATION);
    char *Utf8 = Latin1 + Length;
    size_t Size = qxlower::detail::latin1ToUtf8(Latin1, Length, Utf8);
    StringRef Text(Utf8, Size);
    return Name ? B.memberName(Text) : B.string(Text);
  }
  String->Write(Isolate, Units.data(), 0, Length,
                v8::String::NO_NULL_TERMINATION);
  ArrayRef<uint16_t> Text(Units.data(), Length);
  return Name ? B.memberName(Text) : B.string(Text);
}

Error v8WalkValue(v8::Isolate *Isolate, v8::Local<v8::Context> Context,
                  v8::Local<v8::Value> Value, unsigned Depth) {
  CanonicalJsonBuilder &B = builder();
  if (Value->IsString())
    return v8String(Isolate, Value.As<v8::String>(), false);
  if (Value->IsNumber())
    return B.number(Value.As<v8::Number>()->Value());
  if (Value->IsBoolean())
    return B.boolean(Value->IsTrue());
  if (Value->IsNull() || Value->IsUndefined() || Value->IsFunction() ||
      Value->IsSymbol())
    return B.null();
  if (!Value->IsObject())
    return createStringError(std::errc::invalid_argument,
                             "a value JSON does not have");
  if (Depth == MostDepth)
    return tooDeep();
  if (Value->IsArray()) {
    v8::Local<v8::Array> Array = Value.As<v8::Array>();
    if (Error Err = B.beginArray())
      return Err;
    uint32_t Length = Array->Length();
    for (uint32_t I = 0; I != Length; ++I) {
      v8::Local<v8::Value> Element;
      if (!Array->Get(Context, I).ToLocal(&Element))
        return tooDeep();
      if (Error Err = v8WalkValue(Isolate, Context, Element, Depth + 1))
        return Err;
    }
    return B.endArray();
  }
  v8::Local<v8::Object> Object = Value.As<v8::Object>();
  v8::Local<v8::Array> Names;
  if (!Object
           ->GetOwnPropertyNames(
               Context,
               v8::PropertyFilter(v8::ONLY_ENUMERABLE | v8::SKIP_SYMBOLS),
               v8::KeyConversionMode::kConvertToString)
           .ToLocal(&Names))
    return tooDeep();
  if (Error Err = B.beginObject())
    return Err;
  uint32_t Count = Names->Length();
  for (uint32_t I = 0; I != Count; ++I) {
    v8::Local<v8::Value> Name, Member;
    if (!Names->Get(Context, I).ToLocal(&Name) ||
        !Object->Get(Context, Name).ToLocal(&Member))
      return tooDeep();
    if (Member->IsUndefined() || Member->IsFunction() || Member->IsSymbol())
      continue;
    if (Error Err = v8String(Isolate, Name.As<v8::String>(), true))
      return Err;
    if (Error Err = v8WalkValue(Isolate, Context, Member, Depth + 1))
      return Err;
  }
  return B.endObject();
}

napi_value v8Walk(napi_env Env, napi_callback_info Info) {
  size_t Count = 1;
  napi_value Value;
  napi_get_cb_info(Env, Info, &Count, &Value, nullptr, nullptr);
  v8::Isolate *Isolate = v8::Isolate::GetCurrent();
  return finish(
      Env, v8WalkValue(Isolate, Isolate->GetCurrentContext(), toV8(Value), 0));
}

napi_value init(napi_env Env, napi_value Exports) {
  napi_property_descriptor Functions[] = {
      {"napiWalk", nullptr, napiWalk, nullptr, nullptr, nullptr, napi_default,
       nullptr},
      {"v8Walk", nullptr, v8Walk, nullptr, nullptr, nullptr, napi_default,
       nullptr}};
  napi_define_properties(Env, Exports, 2, Functions);
  return Exports;
}

} // namespace

NAPI_MODULE(NODE_GYP_MODULE_NAME, init)
