//===- canonical_json/text/CompactDocument.cpp - Text read compactly ------===//

#include "canonical_json/text/CompactDocument.h"

#include "canonical_json/CanonicalString.h"
#include "canonical_json/core/CanonicalNumberDetail.h"
#include "canonical_json/core/CanonicalStringDetail.h"
#include "canonical_json/core/ExactOutput.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/ErrorHandling.h"

#include <algorithm>
#include <charconv>

using namespace llvm;
using namespace qxlower;

bool CompactNodeStore::grow() {
  constexpr uint64_t FirstBlock = 256;
  if (blocks.empty()) {
    blocks.emplace_back(new CompactNode[FirstBlock]);
    capacity = FirstBlock;
    next = blocks[0].get();
    limit = next + FirstBlock;
    return true;
  }
  if (capacity < BlockSize) {
    // Only the first block grows by copying, up to 1 MiB.
    std::unique_ptr<CompactNode[]> Larger(new CompactNode[capacity * 2]);
    std::copy(blocks[0].get(), blocks[0].get() + capacity, Larger.get());
    blocks[0] = std::move(Larger);
    next = blocks[0].get() + capacity;
    capacity *= 2;
    limit = blocks[0].get() + capacity;
    return true;
  }
  if (capacity >= MaxNodes)
    return false;
  blocks.emplace_back(new CompactNode[BlockSize]);
  capacity += BlockSize;
  next = blocks.back().get();
  limit = next + BlockSize;
  return true;
}

void CompactNodeStore::reset() {
  count = 0;
  if (blocks.empty())
    return;
  blocks.truncate(1);
  capacity = std::min<uint64_t>(capacity, BlockSize);
  next = blocks[0].get();
  limit = next + capacity;
}

const char *CompactArena::copy(StringRef Bytes) {
  if (Bytes.size() > left) {
    size_t Size = std::max(BlockSize, Bytes.size());
    blocks.emplace_back(new char[Size]);
    next = blocks.back().get();
    left = Size;
  }
  char *Copy = next;
  std::memcpy(Copy, Bytes.data(), Bytes.size());
  next += Bytes.size();
  left -= Bytes.size();
  return Copy;
}

namespace {

/// An open container while writing: its node, and for an object the
/// position of the member being written in the member table.
struct WriteFrame {
  uint32_t node;
  uint32_t member;
};

} // namespace

/// Writes the name of the member whose name is node \p Name, and its colon.
static void writeName(const CompactNode &Name, ExactOutput &Out) {
  if (Name.kind() == CompactNode::String)
    Out.write(Name.bytes() - 1, Name.size() + 2);
  else
    writeValidCanonicalString(Name.text(), Out);
  Out.put(':');
}

/// Where the text of the spanned container that is node \p Index starts:
/// down its first elements or names, each level one bracket before the
/// next, to a scalar or an empty container, which knows where it is.
static const char *spanStart(const CompactDocument &Document, uint32_t Index) {
  const CompactNodeStore &Nodes = Document.nodes;
  uint32_t Levels = 0;
  for (; Nodes[Index].isContainer() && Nodes[Index].size() != 0; ++Index)
    ++Levels;
  const CompactNode &First = Nodes[Index];
  switch (First.kind()) {
  case CompactNode::String:
    return First.bytes() - 1 - Levels;
  case CompactNode::VerbatimNumber:
  case CompactNode::Literal:
    return First.bytes() - Levels;
  case CompactNode::Array:
  case CompactNode::Object:
    return Document.text + First.spanField() - Levels;
  case CompactNode::Number:
  case CompactNode::DecodedString:
    break;
  }
  llvm_unreachable("a spanned container holds only what is its own text");
}

std::string qxlower::writeCanonicalText(const CompactDocument &Document) {
  std::string Text;
  writeCanonicalText(Document, Text);
  return Text;
}

void qxlower::writeCanonicalText(const CompactDocument &Document,
                                 std::string &Text) {
  const CompactNodeStore &Nodes = Document.nodes;
  const std::vector<uint32_t> &Members = Document.memberOrder;
  ExactOutput Out(Text, Document.canonicalLength);
  // Reserved whole, to the deepest nesting: one allocation, none for a
  // shallow text.
  SmallVector<WriteFrame, 16> Open;
  Open.reserve(Document.depth);

  uint32_t Index = 0;
  while (true) {
    // Write the value at Index; End becomes the index after its last node.
    const CompactNode &Node = Nodes[Index];
    uint32_t End = Index + 1;
    switch (Node.kind()) {
    case CompactNode::Literal:
      if (Node.literalValue() == CompactNode::LiteralValue::Null)
        Out.write("null", 4);
      else if (Node.literalValue() == CompactNode::LiteralValue::True)
        Out.write("true", 4);
      else
        Out.write("false", 5);
      break;
    case CompactNode::Number:
      Out.writeBounded<qxlower::detail::NumberScratchSize>([&](char *Text) {
        return qxlower::detail::writeCanonicalNumber(Node.numberValue(), Text);
      });
      break;
    case CompactNode::VerbatimNumber:
      Out.write(Node.bytes(), Node.size());
      break;
    case CompactNode::String:
      Out.write(Node.bytes() - 1, Node.size() + 2);
      break;
    case CompactNode::DecodedString:
      writeValidCanonicalString(Node.text(), Out);
      break;
    case CompactNode::Array:
      if (Node.isSpanned() && Node.size() != 0) {
        Out.write(spanStart(Document, Index), Node.spanField());
        End = Node.subtreeEnd();
        break;
      }
      Out.put('[');
      if (Node.size() == 0) {
        Out.put(']');
        break;
      }
      Open.push_back({Index, 0});
      ++Index;
      continue;
    case CompactNode::Object: {
      if (Node.isSpanned() && Node.size() != 0) {
        Out.write(spanStart(Document, Index), Node.spanField());
        End = Node.subtreeEnd();
        break;
      }
      Out.put('{');
      if (Node.size() == 0) {
        Out.put('}');
        break;
      }
      uint32_t First = Node.memberOffset();
      Open.push_back({Index, First});
      writeName(Nodes[Members[First]], Out);
      Index = Members[First] + 1;
      continue;
    }
    }

    // The value is complete: close the containers it completes, up to the
    // next value to write.
    while (true) {
      if (Open.empty()) {
        Out.finish();
        return;
      }
      WriteFrame &Top = Open.back();
      const CompactNode &Container = Nodes[Top.node];
      if (Container.kind() == CompactNode::Array) {
        if (End != Container.subtreeEnd()) {
          Out.put(',');
          Index = End;
          break;
        }
        Out.put(']');
      } else {
        if (++Top.member != Container.memberOffset() + Container.size()) {
          Out.put(',');
          writeName(Nodes[Members[Top.member]], Out);
          Index = Members[Top.member] + 1;
          break;
        }
        Out.put('}');
      }
      End = Container.subtreeEnd();
      Open.pop_back();
    }
  }
}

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
  if (Node.kind() == CompactNode::Number)
    return Node.numberValue();
  // A verbatim number's text is read again: it reads back to its value.
  double Value = 0;
  std::from_chars(Node.bytes(), Node.bytes() + Node.size(), Value);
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
