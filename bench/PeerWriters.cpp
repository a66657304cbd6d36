//===- bench/PeerWriters.cpp - JSON writers to compare with ---------------===//

#include "PeerWriters.h"

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace llvm;
using namespace qxlower::bench;

// Defined here and only declared in the header, so that users of the header need neither peer
// library's headers.
struct qxlower::bench::NlohmannTree {
  nlohmann::json value;
};

struct qxlower::bench::RapidJsonTree {
  rapidjson::Document document;
};

static nlohmann::json convertToNlohmann(const json::Value &Value) {
  switch (Value.kind()) {
  case json::Value::Null:
    return nullptr;
  case json::Value::Boolean:
    return *Value.getAsBoolean();
  case json::Value::Number:
    // getAsInteger also accepts a double with an integral value that fits int64_t, so 128.0 / 64
    // is stored as the integer 2 and written without a fraction. Other numbers go on as doubles.
    if (auto Integer = Value.getAsInteger())
      return *Integer;
    return *Value.getAsNumber();
  case json::Value::String:
    return Value.getAsString()->str();
  case json::Value::Array: {
    // Made an array explicitly: a default nlohmann::json is null, and an empty array would then be
    // written as null.
    nlohmann::json Array = nlohmann::json::array();
    for (const json::Value &Element : *Value.getAsArray())
      Array.push_back(convertToNlohmann(Element));
    return Array;
  }
  case json::Value::Object: {
    nlohmann::json Object = nlohmann::json::object();
    for (const auto &Member : *Value.getAsObject())
      Object[Member.first.str()] = convertToNlohmann(Member.second);
    return Object;
  }
  }
  return nullptr;
}

std::shared_ptr<NlohmannTree>
qxlower::bench::toNlohmann(const json::Value &Tree) {
  // make_shared initializes with parentheses, which an aggregate takes only from C++20 on, so a
  // braced temporary is moved in.
  return std::make_shared<NlohmannTree>(NlohmannTree{convertToNlohmann(Tree)});
}

std::string qxlower::bench::writeNlohmann(const NlohmannTree &Tree) {
  return Tree.value.dump();
}

using RapidAllocator = rapidjson::Document::AllocatorType;

// Allocator must belong to the document that will hold the result, since strings and containers
// take their memory from it and do not own it.
static rapidjson::Value convertToRapidJson(const json::Value &Value,
                                           RapidAllocator &Allocator) {
  switch (Value.kind()) {
  case json::Value::Null:
    return rapidjson::Value();
  case json::Value::Boolean:
    return rapidjson::Value(*Value.getAsBoolean());
  case json::Value::Number:
    if (auto Integer = Value.getAsInteger())
      return rapidjson::Value(int64_t(*Integer));
    return rapidjson::Value(*Value.getAsNumber());
  case json::Value::String: {
    StringRef Text = *Value.getAsString();
    // Passing the allocator selects the constructor that copies the bytes; without it the value
    // would point into the LLVM tree and depend on its lifetime.
    return rapidjson::Value(Text.data(), rapidjson::SizeType(Text.size()),
                            Allocator);
  }
  case json::Value::Array: {
    rapidjson::Value Array(rapidjson::kArrayType);
    for (const json::Value &Element : *Value.getAsArray())
      Array.PushBack(convertToRapidJson(Element, Allocator), Allocator);
    return Array;
  }
  case json::Value::Object: {
    rapidjson::Value Object(rapidjson::kObjectType);
    for (const auto &Member : *Value.getAsObject()) {
      StringRef Name = Member.first;
      Object.AddMember(rapidjson::Value(Name.data(),
                                        rapidjson::SizeType(Name.size()),
                                        Allocator),
                       convertToRapidJson(Member.second, Allocator), Allocator);
    }
    return Object;
  }
  }
  return rapidjson::Value();
}

std::shared_ptr<RapidJsonTree>
qxlower::bench::toRapidJson(const json::Value &Tree) {
  auto Converted = std::make_shared<RapidJsonTree>();
  rapidjson::Value Root =
      convertToRapidJson(Tree, Converted->document.GetAllocator());
  // Document derives from Value, so the cast assigns only the root and leaves the document's
  // allocator in place. RapidJSON's assignment moves: Root is null afterwards.
  static_cast<rapidjson::Value &>(Converted->document) = Root.Move();
  return Converted;
}

using ValidatingWriter =
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>,
                      rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteValidateEncodingFlag>;

/// Writes \p Value, each object's members sorted by their bytes first.
static void writeSorted(const rapidjson::Value &Value, ValidatingWriter &Out) {
  if (Value.IsObject()) {
    // Sorts pointers, so the const tree keeps its order; the sort is repeated on each call and
    // counts in the measured time.
    std::vector<const rapidjson::Value::Member *> Members;
    Members.reserve(Value.MemberCount());
    for (const auto &Member : Value.GetObject())
      Members.push_back(&Member);
    std::sort(Members.begin(), Members.end(), [](auto *L, auto *R) {
      size_t LSize = L->name.GetStringLength(), RSize = R->name.GetStringLength();
      // memcmp compares bytes as unsigned over the shorter length; when that prefix ties, the
      // shorter name comes first, so "id_1" precedes "id_10".
      int Order = std::memcmp(L->name.GetString(), R->name.GetString(),
                              std::min(LSize, RSize));
      return Order != 0 ? Order < 0 : LSize < RSize;
    });
    Out.StartObject();
    for (auto *Member : Members) {
      Out.Key(Member->name.GetString(), Member->name.GetStringLength());
      writeSorted(Member->value, Out);
    }
    Out.EndObject();
    return;
  }
  if (Value.IsArray()) {
    Out.StartArray();
    for (const rapidjson::Value &Element : Value.GetArray())
      writeSorted(Element, Out);
    Out.EndArray();
    return;
  }
  // Only scalars get here: Accept on an object would write its members in stored order.
  Value.Accept(Out);
}

std::string qxlower::bench::writeRapidJson(const RapidJsonTree &Tree) {
  rapidjson::StringBuffer Buffer;
  ValidatingWriter Out(Buffer);
  writeSorted(Tree.document, Out);
  return std::string(Buffer.GetString(), Buffer.GetSize());
}
