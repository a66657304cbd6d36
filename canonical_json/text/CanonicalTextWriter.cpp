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

/// An open container while writing: the next element's node, or for an
/// object the next member's place in the member table; where they end; and
/// the byte to write before the next: its opening bracket, then a comma.
struct WriteFrame {
  uint32_t next;
  uint32_t end;
  char separator;
  bool object;
};

/// The output while nodes are written: its place and the follower's next
/// stop held as locals, which stay in registers because no byte written can
/// change them. The ExactOutput is brought up to date only around the
/// writes that pass the stop and the strings written with escapes.
class Pen {
public:
  explicit Pen(ExactOutput &Out)
      : out(Out), cursor(Out.position()), limit(Out.stop()) {}

  /// The next \p Size bytes, for the caller to fill, when they end before
  /// the follower is next told; else nullptr, and nothing taken.
  LLVM_ATTRIBUTE_ALWAYS_INLINE char *takeBeforeLimit(size_t Size) {
    if (LLVM_UNLIKELY(Size > size_t(limit - cursor)))
      return nullptr;
    char *Taken = cursor;
    cursor += Size;
    return Taken;
  }

  /// Whether the next \p Size bytes end before the follower is next told.
  LLVM_ATTRIBUTE_ALWAYS_INLINE bool fits(size_t Size) const {
    return Size <= size_t(limit - cursor);
  }
  /// The next \p Size bytes, which fit(), for the caller to fill.
  LLVM_ATTRIBUTE_ALWAYS_INLINE char *take(size_t Size) {
    char *Taken = cursor;
    cursor += Size;
    return Taken;
  }

  LLVM_ATTRIBUTE_ALWAYS_INLINE void put(char Byte) {
    if (LLVM_UNLIKELY(cursor == limit))
      return through([&](ExactOutput &Out) { Out.put(Byte); });
    *cursor++ = Byte;
  }

  /// Writes the \p Size bytes at \p Data.
  LLVM_ATTRIBUTE_ALWAYS_INLINE void write(const char *Data, size_t Size) {
    if (char *To = takeBeforeLimit(Size))
      return copyText(To, Data, Size);
    through([&](ExactOutput &Out) { Out.write(Data, Size); });
  }

  /// As ExactOutput::writeBounded.
  template <size_t MaxSize, typename Filler>
  LLVM_ATTRIBUTE_ALWAYS_INLINE void writeBounded(Filler Fill) {
    if (size_t(limit - cursor) >= MaxSize) {
      cursor = Fill(cursor);
      return;
    }
    through([&](ExactOutput &Out) { Out.writeBounded<MaxSize>(Fill); });
  }

  /// Hands \p Write the output, up to date, and takes up its place after.
  template <typename Writer> void through(Writer Write) {
    out.seek(cursor);
    Write(out);
    cursor = out.position();
    limit = out.stop();
  }

  void finish() {
    out.seek(cursor);
    out.finish();
  }

private:
  ExactOutput &out;
  char *cursor;
  /// ExactOutput::stop(): writes before it need no other check.
  char *limit;
};

} // namespace

/// Writes \p Separator, the name with escapes that is node \p Name, and its
/// colon. Out of line: the names of most objects have none.
static LLVM_ATTRIBUTE_NOINLINE void
writeDecodedName(char Separator, const CompactNode &Name, ExactOutput &Out) {
  Out.put(Separator);
  writeValidCanonicalString(Name.text(), Out);
  Out.put(':');
}

/// Writes \p Separator, the name of the member whose name is node \p Name,
/// and its colon: a name without escapes in one piece.
static LLVM_ATTRIBUTE_ALWAYS_INLINE void
writeName(char Separator, const CompactNode &Name, Pen &Out) {
  if (LLVM_UNLIKELY(Name.kind() != CompactNode::String))
    return Out.through(
        [&](ExactOutput &Whole) { writeDecodedName(Separator, Name, Whole); });
  size_t Size = Name.size();
  char *To = Out.takeBeforeLimit(Size + 4);
  if (LLVM_UNLIKELY(!To)) {
    // A follower is told before these bytes end: they are written so that
    // it hears of them in its steps.
    Out.put(Separator);
    Out.write(Name.bytes() - 1, Size + 2);
    Out.put(':');
    return;
  }
  To[0] = Separator;
  copyText(To + 1, Name.bytes() - 1, Size + 2);
  To[Size + 3] = ':';
}

/// The words of the literals, by LiteralValue, each in a piece of 8 bytes.
static constexpr char LiteralWords[3][8] = {"null", "true", "false"};

/// Writes \p Separator and the member whose name is \p Name and whose
/// value is \p Value, in one piece with one check of its room, when the
/// name has no escapes and the value is a literal, a verbatim number or a
/// string without escapes; else writes nothing and returns false. Most
/// members are such.
static LLVM_ATTRIBUTE_ALWAYS_INLINE bool
writeScalarMember(char Separator, const CompactNode &Name,
                  const CompactNode &Value, Pen &Out) {
  if (Name.kind() != CompactNode::String)
    return false;
  const char *From;
  size_t ValueSize;
  switch (Value.kind()) {
  case CompactNode::String:
    // With its quotes, which the text holds around it.
    From = Value.bytes() - 1;
    ValueSize = Value.size() + 2;
    break;
  case CompactNode::VerbatimNumber:
    From = Value.bytes();
    ValueSize = Value.size();
    break;
  case CompactNode::Literal: {
    unsigned Word = unsigned(Value.literalValue());
    From = LiteralWords[Word];
    ValueSize = 4 + (Word == 2);
    break;
  }
  default:
    return false;
  }
  size_t NameSize = Name.size() + 2;
  if (LLVM_UNLIKELY(!Out.fits(NameSize + ValueSize + 2)))
    return false;
  char *To = Out.take(NameSize + ValueSize + 2);
  To[0] = Separator;
  copyText(To + 1, Name.bytes() - 1, NameSize);
  To[NameSize + 1] = ':';
  copyText(To + NameSize + 2, From, ValueSize);
  return true;
}

/// Writes the string with escapes that is node \p Node. Out of line, as
/// writeDecodedName.
static LLVM_ATTRIBUTE_NOINLINE void writeDecodedString(const CompactNode &Node,
                                                       ExactOutput &Out) {
  writeValidCanonicalString(Node.text(), Out);
}

/// Where the text of the spanned container that is node \p Index starts:
/// down its first elements or names, each level one bracket before the
/// next, to a scalar or an empty container, which knows where it is.
template <typename NodeArray>
static const char *spanStart(const CompactDocument &Document, NodeArray Nodes,
                             uint32_t Index) {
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

/// Writes the value that is node \p Index, \p Node, unless it is a
/// container whose members must be written one by one: then writes nothing
/// and returns false. Scalars, empty containers and spanned ones are
/// written whole.
template <typename NodeArray>
static LLVM_ATTRIBUTE_ALWAYS_INLINE bool
writeWhole(const CompactDocument &Document, NodeArray Nodes, uint32_t Index,
           const CompactNode &Node, Pen &Out) {
  switch (Node.kind()) {
  case CompactNode::Literal: {
    unsigned Word = unsigned(Node.literalValue());
    Out.write(LiteralWords[Word], 4 + (Word == 2));
    return true;
  }
  case CompactNode::Number:
    Out.writeBounded<qxlower::detail::NumberScratchSize>([&](char *Text) {
      return qxlower::detail::writeNumberDecimal(Node.numberDecimal(), Text);
    });
    return true;
  case CompactNode::VerbatimNumber:
    Out.write(Node.bytes(), Node.size());
    return true;
  case CompactNode::String:
    Out.write(Node.bytes() - 1, Node.size() + 2);
    return true;
  case CompactNode::DecodedString:
    Out.through([&](ExactOutput &Whole) { writeDecodedString(Node, Whole); });
    return true;
  case CompactNode::Array:
  case CompactNode::Object:
    if (Node.size() == 0) {
      Out.write(Node.kind() == CompactNode::Array ? "[]" : "{}", 2);
      return true;
    }
    if (Node.isSpanned()) {
      Out.write(spanStart<NodeArray>(Document, Nodes, Index), Node.spanField());
      return true;
    }
    return false;
  }
  llvm_unreachable("a node of no kind");
}

/// The frame of the container \p Node, which writeWhole did not write.
static WriteFrame openFrame(uint32_t Index, const CompactNode &Node) {
  if (Node.kind() == CompactNode::Array)
    return {Index + 1, Node.subtreeEnd(), '[', false};
  uint32_t First = Node.memberOffset();
  return {First, First + uint32_t(Node.size()), '{', true};
}

/// Writes the canonical text of \p Document, whose nodes \p Nodes gives by
/// index: the store itself (by reference), or its one block as an array.
/// Each open container writes its members in a loop of its own; only a
/// member that is itself a container to write member by member opens a
/// frame.
template <typename NodeArray>
static void writeNodes(const CompactDocument &Document, NodeArray Nodes,
                       ExactOutput &Whole) {
  Pen Out(Whole);
  const uint32_t *Members = Document.memberOrder.data();
  // Reserved whole, to the deepest nesting: one allocation, none for a
  // shallow text.
  SmallVector<WriteFrame, 16> Open;
  Open.reserve(Document.depth);
  if (!writeWhole<NodeArray>(Document, Nodes, 0, Nodes[0], Out))
    Open.push_back(openFrame(0, Nodes[0]));

  while (!Open.empty()) {
    WriteFrame &Top = Open.back();
    uint32_t Next = Top.next, End = Top.end;
    char Separator = Top.separator;
    bool Opened = false;
    if (Top.object) {
      while (Next != End) {
        uint32_t Name = Members[Next++];
        const CompactNode &Value = Nodes[Name + 1];
        if (writeScalarMember(Separator, Nodes[Name], Value, Out)) {
          Separator = ',';
          continue;
        }
        writeName(Separator, Nodes[Name], Out);
        Separator = ',';
        if (writeWhole<NodeArray>(Document, Nodes, Name + 1, Value, Out))
          continue;
        Opened = true;
        Top.next = Next;
        Top.separator = Separator;
        Open.push_back(openFrame(Name + 1, Value));
        break;
      }
    } else {
      while (Next != End) {
        Out.put(Separator);
        Separator = ',';
        uint32_t Element = Next;
        const CompactNode &Value = Nodes[Element];
        Next = Value.isContainer() ? Value.subtreeEnd() : Element + 1;
        if (writeWhole<NodeArray>(Document, Nodes, Element, Value, Out))
          continue;
        Opened = true;
        Top.next = Next;
        Top.separator = Separator;
        Open.push_back(openFrame(Element, Value));
        break;
      }
    }
    if (Opened)
      continue;
    Out.put(Top.object ? '}' : ']');
    Open.pop_back();
  }
  Out.finish();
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
  ExactOutput Out(Room, Document.canonicalLength);
  if (OnWritten)
    Out.follow(OnWritten, Step);
  // A document in one block is read as an array, one load a node.
  if (const CompactNode *Block = Document.nodes.singleBlock())
    return writeNodes(Document, Block, Out);
  writeNodes<const CompactNodeStore &>(Document, Document.nodes, Out);
}
