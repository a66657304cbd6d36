//===- canonical_json/text/CanonicalTextWriter.cpp - Writer ---------------===//

#include "canonical_json/text/CanonicalTextWriter.h"

#include "canonical_json/CanonicalString.h"
#include "canonical_json/core/CanonicalNumberDetail.h"
#include "canonical_json/core/CanonicalStringDetail.h"
#include "canonical_json/core/ExactOutput.h"
#include "canonical_json/text/HugePages.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/ErrorHandling.h"

using namespace llvm;
using namespace qxlower;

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
  if (Document.canonicalLength >= qxlower::detail::HugePageBytes) {
    // A large text in fresh room, written once from start to end.
    Text.reserve(Document.canonicalLength);
    qxlower::detail::adviseHugePages(&Text[0], Document.canonicalLength);
  }
  Text.resize(Document.canonicalLength);
  writeCanonicalText(Document, &Text[0]);
  return Text;
}

void qxlower::writeCanonicalText(const CompactDocument &Document, char *Room,
                                 function_ref<void(size_t)> OnWritten,
                                 size_t Step) {
  const CompactNodeStore &Nodes = Document.nodes;
  const std::vector<uint32_t> &Members = Document.memberOrder;
  ExactOutput Out(Room, Document.canonicalLength);
  if (OnWritten)
    Out.follow(OnWritten, Step);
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
        return qxlower::detail::writeNumberDecimal(Node.numberDecimal(), Text);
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
