//===- canonical_json/text/CompactDocument.h - Read text --------*- C++ -*-===//
//
/// \file
/// CompactDocument: a JSON text as the strict reader leaves it, in flat
/// storage. Its two results have a file each: writeCanonicalText
/// (CanonicalTextWriter.h), the canonical text, and buildJsonValue
/// (JsonValueBuilder.h), an llvm::json::Value tree of the same value.
///
/// Values and member names are 16-byte nodes in text order (a container
/// before what it holds, a member's name before its value). Strings and
/// names without escapes, and numbers whose text is canonical already, are
/// views into the text, which must outlive the document; escaped strings are
/// decoded into one arena. Each object's members are sorted once, when the
/// object closes, into a table of node indices.
///
/// Working memory, beyond the text and the output: 16 bytes a value and a
/// member name in the nodes, which grow in blocks of 1 MiB and are never
/// copied once past the first; 4 bytes a member name in the member table,
/// which grows by doubling (12 bytes a name while it moves); 8 bytes a level
/// of the deepest nesting while writing; and the decoded bytes of escaped
/// strings, fewer than their text. So at most 24 bytes a value and member
/// name, plus the decoded strings and under 3 MiB, whatever the text. A
/// document read text after text keeps the node blocks the last text
/// filled, up to 32 MiB of them, and its member table's room.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TEXT_COMPACTDOCUMENT_H
#define QXLOWER_CANONICAL_JSON_TEXT_COMPACTDOCUMENT_H

#include "canonical_json/core/CanonicalNumberDetail.h"
#include "canonical_json/core/MemberOrder.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qxlower {

/// One value or member name of a CompactDocument.
class CompactNode {
public:
  enum Kind : uint8_t {
    /// null, true or false: a LiteralValue, and a view of its word.
    Literal,
    /// A number whose text is not its canonical text, held as the shortest
    /// decimal of its value, from which the canonical text is written.
    Number,
    /// A number whose text is its canonical text: a view of size bytes.
    VerbatimNumber,
    /// A string without escapes: a view of size bytes into the text, between
    /// its quotes, which is its canonical form.
    String,
    /// A string with escapes: its size decoded bytes in the arena.
    DecodedString,
    /// An array of size elements: open, then closed (closeArray).
    Array,
    /// An object of size members: open, then closed with its members
    /// (closeObject).
    Object,
  };

  /// The value of a Literal node.
  enum class LiteralValue : uint8_t { Null, True, False };

  CompactNode() = default;
  static CompactNode literal(LiteralValue Value, const char *Word) {
    return CompactNode(Literal, uint64_t(Value),
                       reinterpret_cast<uintptr_t>(Word));
  }
  static CompactNode view(Kind K, const char *Begin, uint64_t Size) {
    return CompactNode(K, Size, reinterpret_cast<uintptr_t>(Begin));
  }
  static CompactNode number(const detail::NumberDecimal &Decimal) {
    uint64_t Packed = uint64_t(uint16_t(Decimal.exponent)) |
                      uint64_t(Decimal.count) << 16 |
                      uint64_t(Decimal.negative) << 24;
    return CompactNode(Number, Packed, Decimal.digits);
  }

  /// An array or object (\p K) opened inside the open container \p Parent,
  /// or at the root where \p Parent is no node.
  static CompactNode openIn(Kind K, uint32_t Parent) {
    return CompactNode(K, 0, Parent);
  }

  Kind kind() const { return Kind(head & KindMask); }
  uint64_t size() const { return head >> SizeShift; }
  void setSize(uint64_t Size) {
    head = (head & (KindMask | SpannedBit)) | Size << SizeShift;
  }
  bool isContainer() const { return kind() >= Array; }

  /// The bytes of a view or of a decoded string.
  const char *bytes() const { return reinterpret_cast<const char *>(data); }
  llvm::StringRef text() const { return llvm::StringRef(bytes(), size()); }
  /// The shortest decimal of a number.
  detail::NumberDecimal numberDecimal() const {
    uint64_t Packed = size();
    return {data, int16_t(uint16_t(Packed)), uint8_t(Packed >> 16),
            bool(Packed >> 24 & 1)};
  }

  /// A Literal node's value.
  LiteralValue literalValue() const { return LiteralValue(size()); }

  /// An open container: the open container around it, as openIn got it.
  uint32_t openParent() const { return uint32_t(data); }
  /// Keeps in an open container, while a container inside it is open, the
  /// reader's span mark of it (0: its text is not canonical so far; else
  /// where it starts in the text, from 1).
  void setOpenSpanMark(uint32_t Mark) {
    data = uint32_t(data) | uint64_t(Mark) << 32;
  }
  uint32_t openSpanMark() const { return uint32_t(data >> 32); }
  /// Closes an open array whose last node is before \p End.
  void closeArray(uint32_t End) { data = End; }
  /// Closes an open object whose last node is before \p End, its members
  /// sorted from \p MemberOffset on in the member table.
  void closeObject(uint32_t End, uint32_t MemberOffset) {
    data = End | uint64_t(MemberOffset) << 32;
  }

  /// A closed container: the index after its last node.
  uint32_t subtreeEnd() const { return uint32_t(data); }
  /// A closed object: where its sorted members start in the member table.
  uint32_t memberOffset() const { return uint32_t(data >> 32); }

  /// A closed container whose canonical text is its own text, bytes for
  /// bytes: it is written as one copy. Its high 32 data bits hold the
  /// length of that text, or, when it is empty, its offset in the text; a
  /// spanned object has no entries in the member table.
  bool isSpanned() const { return head & SpannedBit; }
  /// Closes an open container whose last node is before \p End as spanned,
  /// with the length of its text, or for an empty one its offset.
  void closeSpanned(uint32_t End, uint32_t SpanField) {
    head |= SpannedBit;
    data = End | uint64_t(SpanField) << 32;
  }
  /// A spanned container: the length, or for an empty one the offset.
  uint32_t spanField() const { return uint32_t(data >> 32); }

private:
  // The layout, known to this class alone: the kind in the low 3 bits of
  // head, the spanned flag above it and the size above that; in data, a
  // view's address, a number's digits (its exponent, digit count and sign
  // in the size), an open container's parent (low 32
  // bits) and span mark (high 32 bits), or a closed one's end (low 32 bits)
  // and, for an object, its member offset, for a spanned container its span
  // field (high 32 bits).
  static constexpr uint64_t KindMask = 7;
  static constexpr uint64_t SpannedBit = 8;
  static constexpr unsigned SizeShift = 4;

  CompactNode(Kind K, uint64_t Size, uint64_t Data)
      : head(uint64_t(K) | Size << SizeShift), data(Data) {}

  // Left uninitialized by the default constructor: blocks of nodes are
  // allocated without being cleared.
  uint64_t head;
  uint64_t data;
};

static_assert(sizeof(CompactNode) == 16, "a node is 16 bytes");

/// The nodes of a document, in blocks that never move once the first is
/// full, addressed by 32-bit indices.
class CompactNodeStore {
public:
  /// Blocks of 2 MiB, each one huge page where the system gives them.
  static constexpr unsigned BlockBits = 17;
  static constexpr uint32_t BlockSize = uint32_t(1) << BlockBits;
  /// The most nodes: every index is below ~0, which marks no node.
  static constexpr uint32_t MaxNodes = ~uint32_t(0) - (BlockSize - 1);

  uint32_t size() const { return count; }

  /// The nodes the store has room for, the blocks kept from the last text
  /// among them.
  uint64_t reservedNodes() const { return capacity; }

  CompactNode &operator[](uint32_t Index) {
    return blocks[Index >> BlockBits][Index & (BlockSize - 1)];
  }
  const CompactNode &operator[](uint32_t Index) const {
    return blocks[Index >> BlockBits][Index & (BlockSize - 1)];
  }

  /// The nodes as one array, when they are all in the first block (every
  /// text of fewer than BlockSize values and names); else nullptr.
  const CompactNode *singleBlock() const {
    return current == 0 && !blocks.empty() ? blocks[0] : nullptr;
  }

  /// Appends \p Node, which gets the index size(); false, with nothing
  /// appended, when the store holds MaxNodes.
  bool push_back(CompactNode Node) {
    if (next == limit && !grow())
      return false;
    *next++ = Node;
    ++count;
    return true;
  }

  /// The most blocks a store keeps from one text to the next: 32 MiB of
  /// nodes, those of a text of about 20 MiB.
  static constexpr size_t KeptBlocks = 16;

  /// Empties the store for the next text, keeping its first block and the
  /// other blocks the last text filled, up to KeptBlocks in all: a reader
  /// that reads text after text of a like size allocates no nodes and
  /// touches no fresh page for them after the first, while a text larger
  /// than KeptBlocks' worth gives the rest back, and the next smaller text
  /// all but the first block.
  void reset();

  /// Prepares an empty store for a text of \p TextBytes: a large text's
  /// nodes start in a whole block, without growing the first one by
  /// copying.
  void expect(uint64_t TextBytes);

  CompactNodeStore() = default;
  CompactNodeStore(CompactNodeStore &&Other);
  CompactNodeStore &operator=(CompactNodeStore &&Other);
  ~CompactNodeStore();

private:
  /// Makes room for one more node, unless the store is full.
  bool grow();
  /// Appends a block of \p Nodes nodes and moves to it.
  void addBlock(uint64_t Nodes);
  void release();

  /// The first block grows by doubling up to BlockSize, unless it starts
  /// whole; later ones are whole. Whole blocks are in huge pages. Blocks
  /// after the one being filled are kept from the last text, still unused.
  llvm::SmallVector<CompactNode *, 4> blocks;
  /// The nodes of all blocks, kept ones among them.
  uint64_t capacity = 0;
  uint32_t count = 0;
  /// The block being filled.
  size_t current = 0;
  /// Where the next node goes, and the end of its block.
  CompactNode *next = nullptr;
  CompactNode *limit = nullptr;
};

/// Decoded strings, in blocks that never move. The first block is kept
/// from text to text, as the nodes' first block is, so that a text whose
/// decoded strings fit in it allocates nothing once the first has been
/// read; a string longer than a block has a block of its own.
class CompactArena {
public:
  /// Copies \p Bytes into the arena and returns where they are.
  const char *copy(llvm::StringRef Bytes);

  /// Room for \p Size bytes, which never moves, for the caller to fill.
  char *room(size_t Size) {
    if (Size > left)
      return roomElsewhere(Size);
    char *Room = next;
    next += Size;
    left -= Size;
    return Room;
  }

  /// Releases every decoded string for the next text, keeping the first
  /// block.
  void reset() {
    large.clear();
    if (blocks.empty())
      return;
    blocks.truncate(1);
    next = blocks[0].get();
    left = BlockSize;
  }

private:
  /// Room in a block of its own, or at the start of a new one.
  char *roomElsewhere(size_t Size);

  static constexpr size_t BlockSize = size_t(1) << 16;
  /// Blocks of BlockSize bytes, and those of strings longer than that.
  llvm::SmallVector<std::unique_ptr<char[]>, 4> blocks;
  llvm::SmallVector<std::unique_ptr<char[]>, 0> large;
  char *next = nullptr;
  size_t left = 0;
};

/// A JSON text read by the strict reader: the root is node 0.
struct CompactDocument {
  /// The text read, which spanned containers and views point into.
  const char *text = nullptr;
  CompactNodeStore nodes;
  /// The node indices of each closed object's member names, in UTF-16 order
  /// of the names, object after object.
  std::vector<uint32_t> memberOrder;
  CompactArena arena;
  /// The exact length of the canonical text.
  uint64_t canonicalLength = 0;
  /// The deepest nesting, the root at depth 1.
  uint64_t depth = 0;
  /// The orders of the last objects sorted, which the next text may repeat.
  MemberShapes shapes;
  /// The reader's room for the escaped string it decodes, kept too.
  std::string decoding;

  /// Empties the document for the next text, keeping the nodes' first block,
  /// the arena's first block, the member table's room and the shapes.
  void reset() {
    nodes.reset();
    memberOrder.clear();
    arena.reset();
    canonicalLength = 0;
    depth = 0;
  }
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_COMPACTDOCUMENT_H
