//===- canonical_json/text/JsonValueBuilder.cpp - Tree of text ------------===//

#include "canonical_json/text/JsonValueBuilder.h"

#include "llvm/ADT/SmallVector.h"

#include <charconv>

using namespace llvm;
using namespace qxlower;

namespace {

/// An open container while building the tree.
struct BuildFrame {
  explicit BuildFrame(json::Value Container, uint64_t Left)
      : container(std::move(Container)), left(Left) {}

  json::Value container;
  /// Elements or members still to come.
  uint64_t left;
  /// In an object, the name of the member whose value comes next.
  std::string name;
  bool haveName = false;
};

} // namespace

/// The number of a number node.
static double numberOf(const CompactNode &Node) {
  // A number's canonical text, its shortest digits, reads back to its
  // value, as does a verbatim number's text.
  char Canonical[qxlower::detail::NumberScratchSize];
  StringRef Text = Node.text();
  if (Node.kind() == CompactNode::Number)
    Text = StringRef(Canonical, qxlower::detail::writeNumberDecimal(
                                    Node.numberDecimal(), Canonical) -
                                    Canonical);
  double Value = 0;
  std::from_chars(Text.begin(), Text.end(), Value);
  return Value;
}

json::Value qxlower::buildJsonValue(const CompactDocument &Document) {
  const CompactNodeStore &Nodes = Document.nodes;
  SmallVector<BuildFrame, 32> Open;
  // Nodes are in text order: each is a member name, or a value that joins
  // the innermost open container.
  for (uint32_t Index = 0;; ++Index) {
    const CompactNode &Node = Nodes[Index];
    if (!Open.empty() && Open.back().container.kind() == json::Value::Object &&
        !Open.back().haveName) {
      Open.back().name = Node.text().str();
      Open.back().haveName = true;
      continue;
    }

    json::Value Done = nullptr;
    switch (Node.kind()) {
    case CompactNode::Literal:
      if (Node.literalValue() != CompactNode::LiteralValue::Null)
        Done = Node.literalValue() == CompactNode::LiteralValue::True;
      break;
    case CompactNode::Number:
    case CompactNode::VerbatimNumber:
      Done = numberOf(Node);
      break;
    case CompactNode::String:
    case CompactNode::DecodedString:
      Done = Node.text().str();
      break;
    case CompactNode::Array:
      if (Node.size() != 0) {
        json::Array Elements;
        // Reserved whole: a json::Array copies its elements as it grows.
        Elements.reserve(Node.size());
        Open.emplace_back(json::Value(std::move(Elements)), Node.size());
        continue;
      }
      Done = json::Array();
      break;
    case CompactNode::Object:
      if (Node.size() != 0) {
        Open.emplace_back(json::Value(json::Object()), Node.size());
        continue;
      }
      Done = json::Object();
      break;
    }

    // A value is complete: it joins its container, which may be complete
    // in turn.
    while (true) {
      if (Open.empty())
        return Done;
      BuildFrame &Top = Open.back();
      if (json::Array *Elements = Top.container.getAsArray()) {
        Elements->push_back(std::move(Done));
      } else {
        Top.container.getAsObject()->try_emplace(
            json::ObjectKey(std::move(Top.name)), std::move(Done));
        Top.haveName = false;
      }
      if (--Top.left != 0)
        break;
      Done = std::move(Top.container);
      Open.pop_back();
    }
  }
}
