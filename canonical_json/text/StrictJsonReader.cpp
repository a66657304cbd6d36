//===- canonical_json/text/StrictJsonReader.cpp - JSON text in ------------===//

#include "canonical_json/StrictJsonReader.h"

#include "canonical_json/CanonicalString.h"
#include "canonical_json/StrictJsonError.h"
#include "canonical_json/core/CanonicalNumberDetail.h"
#include "canonical_json/core/CanonicalStringDetail.h"
#include "canonical_json/core/Faults.h"
#include "canonical_json/core/LimitCounter.h"
#include "canonical_json/core/MemberOrder.h"
#include "canonical_json/text/ByteScan.h"
#include "canonical_json/text/CompactDocument.h"
#include "canonical_json/text/DocumentReading.h"
#include "canonical_json/text/FastNumber.h"
#include "canonical_json/text/HugePages.h"
#include "canonical_json/text/JsonValueBuilder.h"
#include "canonical_json/text/Utf8Encoder.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/Compiler.h"
#include "llvm/Support/Endian.h"
#include "llvm/Support/ErrorHandling.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

using namespace llvm;
using namespace qxlower;

namespace {

/// No node: the parent of the root.
constexpr uint32_t NoNode = ~uint32_t(0);

/// A bound, with room to spare, on the bytes of canonical text that a
/// token writes for each byte of its text: "1e20" (four bytes) writes 21,
/// and no number writes more than 24; a string, a literal or a punctuation
/// mark writes at most its own bytes, an opening bracket two.
constexpr uint64_t OutputPerTextByte = 32;

/// The reader of one text into a CompactDocument: a cursor, the open
/// containers (linked through their nodes) and the running counts that the
/// limits are held against.
class StrictJsonReader {
public:
  /// A reader of \p Text under \p Limits and \p Options into \p Document,
  /// which is emptied first and keeps its room.
  StrictJsonReader(StringRef Text, const CanonicalJsonLimits &Limits,
                   const StrictJsonOptions &Options, CompactDocument &Document)
      : text(Text), begin(Text.begin()), cursor(Text.begin()), end(Text.end()),
        limits(Limits), counts(Limits), options(Options), doc(Document),
        fast(qxlower::detail::threadReadPath() ==
             qxlower::detail::ReadPath::Fast),
        spans(fast && Text.size() < ~uint32_t(0)),
        depthBounded(fast && Limits.maxDepth > Text.size()),
        countsBounded(fast && Limits.maxStructuralWork > Text.size() &&
                      Limits.maxArrayElements > Text.size() &&
                      Limits.maxObjectMembers > Text.size()),
        stringsBounded(fast && Limits.maxStringBytes >= Text.size() &&
                       Limits.maxTotalStringBytes >= Text.size()),
        outputBounded(fast &&
                      Limits.maxOutputBytes / OutputPerTextByte >= Text.size()),
        decoded(Document.decoding) {
    doc.reset();
    doc.nodes.expect(Text.size());
    doc.text = begin;
  }

  /// Reads the whole text into the document.
  Error read();

  /// Reads the text up to the member name that becomes node \p Name, a
  /// duplicate name, and returns the error of a duplicate name there.
  Error readUpToDuplicateName(uint32_t Name) {
    duplicateToLocate = Name;
    return read();
  }

private:
  /// The error of the first fault in text order: \p Message at the byte
  /// \p At points to, unless a member name before it repeats a name of its
  /// object.
  Error fail(StringRef Message, const char *At);
  Error fail(LimitFault Fault, const char *At) {
    return fail(Fault.message(), At);
  }
  /// The error of the duplicate member name that is node \p Name.
  Error duplicateName(uint32_t Name);
  /// The first member name, in text order, of an open object that repeats
  /// an earlier name of the same object; NoNode if there is none.
  uint32_t firstDuplicateName();

  void skipWhitespace() {
    // Most tokens follow the last with no whitespace between them.
    if (cursor == end || *cursor > ' ')
      return;
    if (fast) {
      // One space, as many encoders write after each comma and colon, is
      // stepped over without a block scan.
      if (*cursor == ' ' && end - cursor >= 2 && cursor[1] > ' ')
        ++cursor;
      else
        cursor = qxlower::detail::skipJsonWhitespace(cursor, end);
      // The container's text is no longer its canonical text.
      openSpanned = false;
      return;
    }
    constexpr uint64_t Spaces = 0x2020202020202020;
    while (cursor != end && *cursor <= ' ') {
      // Indentation is skipped eight spaces at a time.
      if (end - cursor >= 8 && support::endian::read64le(cursor) == Spaces) {
        cursor += 8;
        continue;
      }
      if (*cursor != ' ' && *cursor != '\n' && *cursor != '\r' &&
          *cursor != '\t')
        return;
      ++cursor;
    }
  }

  /// Appends \p Node, within the nodes' 32-bit index. Inline: every value
  /// and member name comes here.
  LLVM_ATTRIBUTE_ALWAYS_INLINE Error append(CompactNode Node, const char *At) {
    if (Node.kind() == CompactNode::Number ||
        Node.kind() == CompactNode::DecodedString)
      openSpanned = false;
    if (LLVM_LIKELY(doc.nodes.push_back(Node)))
      return Error::success();
    return fail(fault::TooManyNodes, At);
  }
  /// Counts one more element or member of the innermost open container,
  /// starting at \p At, within its limit.
  Error countElement(const char *At);
  LLVM_ATTRIBUTE_ALWAYS_INLINE Error chargeOutput(uint64_t Count,
                                                  const char *At) {
    if (outputBounded) {
      counts.addOutput(Count);
      return Error::success();
    }
    if (LimitFault Fault = counts.chargeOutput(Count))
      return fail(Fault, At);
    return Error::success();
  }
  Error openContainer(bool IsObject);
  /// Closes the innermost open container; an object's members are sorted.
  Error closeContainer();
  /// After '{', or after the ',' at \p Comma, in an object: the member
  /// name and its ':'.
  LLVM_ATTRIBUTE_ALWAYS_INLINE Error readMemberName(const char *Comma);
  Error readScalar();
  /// Inline: each call's word is a constant, compared in a load or two.
  LLVM_ATTRIBUTE_ALWAYS_INLINE Error
  readLiteral(StringRef Word, CompactNode::LiteralValue Literal);
  Error readNumber();
  /// Reads a string at the cursor (a '"') into a node, within the string
  /// limits, and charges its canonical length.
  Error readString();
  /// readString's road for every string but one valid run up to its quote,
  /// and for every string on the reference path: run by run, escapes
  /// decoded.
  Error readStringInRuns();
  Error readEscape(uint64_t &Extra);
  /// Four hex digits after "\u", at the cursor.
  Error readHexUnit(const char *Escape, uint16_t &Unit);
  /// The index after the last node of the value at \p Index, which is
  /// complete.
  uint32_t valueEnd(uint32_t Index) const {
    const CompactNode &Node = doc.nodes[Index];
    return Node.isContainer() ? Node.subtreeEnd() : Index + 1;
  }

  StringRef text;
  const char *begin;
  const char *cursor;
  const char *end;
  const CanonicalJsonLimits &limits;
  LimitCounter counts;
  StrictJsonOptions options;
  CompactDocument &doc;
  /// The node of a duplicate member name to stop at, or NoNode.
  uint32_t duplicateToLocate = NoNode;
  /// Whether the block scans and the fast number conversion are used.
  bool fast;
  /// Whether containers whose text is canonical are marked spanned: on the
  /// fast path, for texts whose offsets fit in 32 bits.
  bool spans;
  /// Whether the text is too short to pass the depth limit, and the limits
  /// of structural work, elements and members, which are then not checked:
  /// each value, and each element or member, takes a byte of its own, and
  /// the reader counts at most one more, where it stops.
  bool depthBounded;
  bool countsBounded;
  /// Whether the text is too short to pass the string limits, which are
  /// then not checked: a string's bytes, and all strings' together, come
  /// from bytes of the text, one or more each.
  bool stringsBounded;
  /// Whether the text is too short to pass the output limit, which is then
  /// not checked (the bytes are still counted): no token's canonical text
  /// is longer than OutputPerTextByte bytes for each byte of its text.
  bool outputBounded;
  /// Whether the innermost open container's text is its canonical text so
  /// far: no whitespace, and only views, literals and spanned containers in
  /// it. Saved into its node, with where it starts, while another is open
  /// inside it.
  bool openSpanned = false;
  const char *openStart = nullptr;
  /// The innermost open container, or NoNode, with its elements or members
  /// so far, which its node gets when it closes or another opens in it.
  uint32_t open = NoNode;
  uint64_t openCount = 0;
  bool openIsObject = false;
  uint64_t depth = 0;
  /// The decoded bytes of the escaped string being read, in the document's
  /// room.
  std::string &decoded;
};

} // namespace

Error StrictJsonReader::fail(StringRef Message, const char *At) {
  uint32_t Duplicate = firstDuplicateName();
  if (Duplicate != NoNode)
    return duplicateName(Duplicate);
  return make_error<StrictJsonError>(*faultKindOfMessage(Message), text,
                                     At - begin);
}

Error StrictJsonReader::duplicateName(uint32_t Name) {
  const CompactNode &Node = doc.nodes[Name];
  if (Node.kind() == CompactNode::String)
    return make_error<StrictJsonError>(FaultKind::DuplicateMemberName, text,
                                       Node.bytes() - 1 - begin);
  // A decoded name does not know where it stands in the text: the text is
  // read again up to it, which fails there.
  CompactDocument Scratch;
  StrictJsonReader Again(text, limits, options, Scratch);
  if (Error Err = Again.readUpToDuplicateName(Name))
    return Err;
  llvm_unreachable("a duplicate name is read again without its error");
}

/// Whether the member names that are nodes \p LHS and \p RHS are the same.
static bool sameName(const CompactNode &LHS, const CompactNode &RHS) {
  return LHS.text() == RHS.text();
}

uint32_t StrictJsonReader::firstDuplicateName() {
  // Open containers, outermost first: all names read so far of an object
  // come before those of the objects open inside it.
  SmallVector<uint32_t, 16> Chain;
  for (uint32_t Container = open; Container != NoNode;
       Container = doc.nodes[Container].openParent())
    Chain.push_back(Container);
  std::reverse(Chain.begin(), Chain.end());

  const CompactNodeStore &Nodes = doc.nodes;
  for (size_t Level = 0; Level != Chain.size(); ++Level) {
    uint32_t Object = Chain[Level];
    if (Nodes[Object].kind() != CompactNode::Object)
      continue;
    uint32_t Inner = Level + 1 == Chain.size() ? NoNode : Chain[Level + 1];
    std::vector<uint32_t> Names;
    for (uint32_t Name = Object + 1; Name < Nodes.size();) {
      Names.push_back(Name);
      uint32_t Value = Name + 1;
      if (Value >= Nodes.size() || Value == Inner)
        break;
      Name = valueEnd(Value);
    }
    // Equal names end up next to each other, each run in text order; the
    // second of a run is a duplicate.
    std::stable_sort(Names.begin(), Names.end(), [&](uint32_t L, uint32_t R) {
      return Nodes[L].text() < Nodes[R].text();
    });
    uint32_t First = NoNode;
    for (size_t I = 1; I < Names.size(); ++I)
      if (sameName(Nodes[Names[I - 1]], Nodes[Names[I]]) &&
          (I < 2 || !sameName(Nodes[Names[I - 2]], Nodes[Names[I]])))
        First = std::min(First, Names[I]);
    if (First != NoNode)
      return First;
  }
  return NoNode;
}

Error StrictJsonReader::countElement(const char *At) {
  uint64_t Count = openCount + 1;
  if (countsBounded) {
    openCount = Count;
    return Error::success();
  }
  if (LimitFault Fault = openIsObject ? counts.checkObjectMembers(Count)
                                      : counts.checkArrayElements(Count))
    return fail(Fault, At);
  openCount = Count;
  return Error::success();
}

Error StrictJsonReader::read() {
  if (text.take_front(3) == "\xEF\xBB\xBF")
    return fail(fault::ByteOrderMark, begin);
  while (true) {
    // A value starts here: a scalar, or a container that is opened.
    skipWhitespace();
    if (!depthBounded)
      if (LimitFault Fault = counts.checkDepth(depth + 1))
        return fail(Fault, cursor);
    if (!countsBounded)
      if (LimitFault Fault = counts.countValue())
        return fail(Fault, cursor);
    if (cursor != end && (*cursor == '[' || *cursor == '{')) {
      bool IsObject = *cursor == '{';
      if (Error Err = openContainer(IsObject))
        return Err;
      skipWhitespace();
      if (cursor == end || *cursor != (IsObject ? '}' : ']')) {
        if (Error Err = countElement(cursor))
          return Err;
        if (IsObject)
          if (Error Err = readMemberName(nullptr))
            return Err;
        continue;
      }
      ++cursor;
      if (Error Err = closeContainer())
        return Err;
    } else if (Error Err = readScalar()) {
      return Err;
    }

    // A value is complete, and so may be its container in turn, up to the
    // next value to read or the end of the root.
    while (true) {
      skipWhitespace();
      if (open == NoNode) {
        if (cursor != end)
          return fail(fault::TextAfterValue, cursor);
        doc.canonicalLength = counts.chargedOutput();
        return Error::success();
      }
      bool IsObject = openIsObject;
      if (cursor == end)
        return fail(fault::EndOfText, cursor);
      if (*cursor == ',') {
        const char *Comma = cursor;
        if (Error Err = countElement(Comma))
          return Err;
        if (Error Err = chargeOutput(1, Comma))
          return Err;
        ++cursor;
        if (IsObject) {
          if (Error Err = readMemberName(Comma))
            return Err;
        } else {
          skipWhitespace();
          if (cursor != end && *cursor == ']')
            return fail(fault::TrailingComma, Comma);
        }
        break;
      }
      if (*cursor != (IsObject ? '}' : ']'))
        return fail(IsObject ? fault::ExpectedCommaOrBrace
                             : fault::ExpectedCommaOrBracket,
                    cursor);
      ++cursor;
      if (Error Err = closeContainer())
        return Err;
    }
  }
}

Error StrictJsonReader::openContainer(bool IsObject) {
  if (Error Err = chargeOutput(2, cursor))
    return Err;
  uint32_t Index = doc.nodes.size();
  if (Error Err =
          append(CompactNode::openIn(
                     IsObject ? CompactNode::Object : CompactNode::Array, open),
                 cursor))
    return Err;
  ++cursor;
  if (open != NoNode) {
    CompactNode &Outer = doc.nodes[open];
    Outer.setSize(openCount);
    // Where the outer container starts, from 1, if its text is canonical
    // so far; else 0.
    uint64_t Saved = openSpanned ? uint64_t(openStart - begin) + 1 : 0;
    Outer.setOpenSpanMark(uint32_t(Saved));
  }
  open = Index;
  openCount = 0;
  openIsObject = IsObject;
  openSpanned = spans;
  openStart = cursor - 1;
  doc.depth = std::max(doc.depth, ++depth);
  return Error::success();
}

/// Makes room in \p Members for \p Count entries, doubling as a vector
/// does; large room is fresh memory that is asked for huge pages.
static void reserveMembers(std::vector<uint32_t> &Members, size_t Count) {
  if (Count <= Members.capacity())
    return;
  size_t Room = std::max(Count, 2 * Members.capacity());
  if (Room * sizeof(uint32_t) < qxlower::detail::HugePageBytes) {
    Members.reserve(Room);
    return;
  }
  std::vector<uint32_t> Larger;
  Larger.reserve(Room);
  qxlower::detail::adviseHugePages(Larger.data(), Room * sizeof(uint32_t));
  Larger.assign(Members.begin(), Members.end());
  Members.swap(Larger);
}

/// Appends to \p Members the member names of the object that is node
/// \p Index, of \p Count members, whose nodes \p Nodes gives by index (the
/// store, or its one block as an array), in the order of the names, and
/// tells how orderMemberNames found them.
template <typename NodeArray>
static LLVM_ATTRIBUTE_ALWAYS_INLINE qxlower::detail::NameOrder
orderObjectMembers(const NodeArray &Nodes, uint32_t Index, size_t Count,
                   std::vector<uint32_t> &Members, MemberShapes *Shapes) {
  size_t Offset = Members.size();
  reserveMembers(Members, Offset + Count);
  // Each name is followed by its value, and the next name by that value's
  // last node.
  uint32_t Name = Index + 1;
  for (size_t I = 0; I < Count; ++I) {
    Members.push_back(Name);
    const CompactNode &Value = Nodes[Name + 1];
    Name = Value.isContainer() ? Value.subtreeEnd() : Name + 2;
  }
  uint32_t *Names = Members.data() + Offset;
  return qxlower::detail::orderMemberNames(
      Names, Count, [&](uint32_t Name) { return Nodes[Name].text(); }, Shapes);
}

Error StrictJsonReader::closeContainer() {
  CompactNodeStore &Nodes = doc.nodes;
  uint32_t Index = open;
  CompactNode &Container = Nodes[Index];
  Container.setSize(openCount);
  uint32_t Parent = Container.openParent();
  uint32_t End = Nodes.size();
  uint32_t MemberOffset = 0;
  bool Spanned = openSpanned;
  if (openIsObject && openCount != 0) {
    std::vector<uint32_t> &Members = doc.memberOrder;
    size_t Offset = Members.size();
    // On the fast path, names already in order, each before the next, are
    // neither sorted nor searched for a repeat, and an object of a shape
    // kept takes its order.
    MemberShapes *Shapes = fast ? &doc.shapes : nullptr;
    qxlower::detail::NameOrder Order =
        Nodes.singleBlock()
            ? orderObjectMembers(Nodes.singleBlock(), Index, openCount, Members,
                                 Shapes)
            : orderObjectMembers(Nodes, Index, openCount, Members, Shapes);
    if (Order == qxlower::detail::NameOrder::Repeated)
      return duplicateName(firstDuplicateName());
    Spanned = Spanned && Order == qxlower::detail::NameOrder::InOrder;
    if (Spanned)
      Members.resize(Offset);
    else
      MemberOffset = uint32_t(Offset);
  }
  if (Spanned) {
    // The length of the text, or where an empty container starts.
    uint64_t Field = openCount != 0 ? cursor - openStart : openStart - begin;
    Container.closeSpanned(End, uint32_t(Field));
  } else if (openIsObject) {
    Container.closeObject(End, MemberOffset);
  } else {
    Container.closeArray(End);
  }
  open = Parent;
  if (Parent != NoNode) {
    const CompactNode &Outer = Nodes[Parent];
    openCount = Outer.size();
    openIsObject = Outer.kind() == CompactNode::Object;
    uint64_t Saved = Outer.openSpanMark();
    openSpanned = Spanned && Saved != 0;
    openStart = begin + Saved - 1;
  }
  --depth;
  return Error::success();
}

Error StrictJsonReader::readMemberName(const char *Comma) {
  skipWhitespace();
  if (cursor == end)
    return fail(fault::EndOfText, cursor);
  if (Comma && *cursor == '}')
    return fail(fault::TrailingComma, Comma);
  if (*cursor != '"')
    return fail(fault::ExpectedName, cursor);
  const char *NameStart = cursor;
  // The name's colon.
  if (Error Err = chargeOutput(1, cursor))
    return Err;
  if (Error Err = readString())
    return Err;
  if (doc.nodes.size() - 1 == duplicateToLocate)
    return make_error<StrictJsonError>(FaultKind::DuplicateMemberName, text,
                                       NameStart - begin);
  // Most encoders write the colon right after the name.
  if (LLVM_LIKELY(cursor != end && *cursor == ':')) {
    ++cursor;
    return Error::success();
  }
  skipWhitespace();
  if (cursor == end)
    return fail(fault::EndOfText, cursor);
  if (*cursor != ':')
    return fail(fault::ExpectedColon, cursor);
  ++cursor;
  return Error::success();
}

Error StrictJsonReader::readScalar() {
  if (cursor == end)
    return fail(fault::EndOfText, cursor);
  switch (*cursor) {
  case '"':
    return readString();
  case 't':
    return readLiteral("true", CompactNode::LiteralValue::True);
  case 'f':
    return readLiteral("false", CompactNode::LiteralValue::False);
  case 'n':
    return readLiteral("null", CompactNode::LiteralValue::Null);
  default:
    if (*cursor == '-' || (*cursor >= '0' && *cursor <= '9'))
      return readNumber();
    return fail(fault::UnexpectedCharacter, cursor);
  }
}

Error StrictJsonReader::readLiteral(StringRef Word,
                                    CompactNode::LiteralValue Literal) {
  if (size_t(end - cursor) < Word.size() ||
      std::memcmp(cursor, Word.data(), Word.size()) != 0)
    return fail(fault::InvalidLiteral, cursor);
  if (Error Err = chargeOutput(Word.size(), cursor))
    return Err;
  if (Error Err = append(CompactNode::literal(Literal, cursor), cursor))
    return Err;
  cursor += Word.size();
  return Error::success();
}

static bool isDigit(const char *Byte, const char *End) {
  return Byte != End && *Byte >= '0' && *Byte <= '9';
}

/// The first byte at or after \p Byte that is not a decimal digit, or
/// \p End. Tests eight bytes at a time.
static const char *skipDigits(const char *Byte, const char *End) {
  constexpr uint64_t HighNibbles = 0xF0F0F0F0F0F0F0F0;
  constexpr uint64_t Zeros = 0x3030303030303030;
  constexpr uint64_t Sixes = 0x0606060606060606;
  for (; End - Byte >= 8; Byte += 8) {
    uint64_t Word = support::endian::read64le(Byte);
    // Nonzero in each byte that is not 0x30-0x39: a byte past a digit
    // carries nothing into the next one when six is added.
    uint64_t NotDigits = ((Word & HighNibbles) ^ Zeros) |
                         (((Word + Sixes) & HighNibbles) ^ Zeros);
    if (NotDigits) {
      while (!(NotDigits & 0xFF)) {
        NotDigits >>= 8;
        ++Byte;
      }
      return Byte;
    }
  }
  while (isDigit(Byte, End))
    ++Byte;
  return Byte;
}

/// Whether a number without exponent, its integer digits [\p Digits,
/// \p IntegerEnd) and fraction digits [\p Fraction, \p FractionEnd), is its
/// own canonical text, known without converting it: at most 15 significant
/// digits, which binary64 holds so that no other decimal of 15 digits or
/// fewer reads as the same value, so they are the shortest digits; no
/// trailing zero in the fraction; and a value from 1e-6 up, which is written
/// without exponent. Negative zero is not.
static bool isCanonicalPlainNumber(bool Negative, const char *Digits,
                                   const char *IntegerEnd, const char *Fraction,
                                   const char *FractionEnd) {
  constexpr ptrdiff_t ExactDigits = 15;
  if (Fraction == FractionEnd)
    return IntegerEnd - Digits <= ExactDigits && !(Negative && *Digits == '0');
  if (FractionEnd[-1] == '0')
    return false;
  if (*Digits != '0')
    return (IntegerEnd - Digits) + (FractionEnd - Fraction) <= ExactDigits;
  const char *Nonzero = Fraction;
  while (*Nonzero == '0')
    ++Nonzero;
  return Nonzero - Fraction <= 5 && FractionEnd - Nonzero <= ExactDigits;
}

/// Whether the integer digits [\p Digits, \p End), without a leading zero,
/// are above 2^53 - 1, the largest integer whose neighbours are binary64
/// values too.
static bool isUnsafeInteger(const char *Digits, const char *End) {
  constexpr StringLiteral LargestSafe = "9007199254740991";
  size_t Count = End - Digits;
  if (Count != LargestSafe.size())
    return Count > LargestSafe.size();
  return StringRef(Digits, Count) > LargestSafe;
}

Error StrictJsonReader::readNumber() {
  using qxlower::detail::FastNumber;
  qxlower::detail::NumberDecimal Shortest;
  // The fast path reads the token in one pass. Under safeIntegers, an
  // integer that may be above 2^53 - 1 is left to the plain code, which
  // refuses it there.
  if (fast && end - begin >= 8) {
    qxlower::detail::FastNumberToken Token =
        qxlower::detail::readNumberToken(cursor, end, Shortest);
    if (Token.outcome != FastNumber::Undecided &&
        !(Token.longInteger && options.safeIntegers)) {
      const char *Start = cursor;
      cursor = Token.end;
      if (Token.outcome == FastNumber::Canonical) {
        if (Error Err = chargeOutput(Token.end - Start, Start))
          return Err;
        return append(CompactNode::view(CompactNode::VerbatimNumber, Start,
                                        Token.end - Start),
                      Start);
      }
      if (Error Err = chargeOutput(
              qxlower::detail::numberDecimalLength(Shortest), Start))
        return Err;
      return append(CompactNode::number(Shortest), Start);
    }
  }
  const char *Start = cursor;
  bool Negative = *cursor == '-';
  if (Negative)
    ++cursor;
  if (!isDigit(cursor, end))
    return fail(fault::MissingDigits, cursor);
  const char *Digits = cursor;
  if (*cursor == '0') {
    ++cursor;
    if (isDigit(cursor, end))
      return fail(fault::LeadingZero, cursor);
  } else {
    cursor = skipDigits(cursor, end);
  }
  const char *IntegerEnd = cursor;
  const char *Fraction = cursor;
  if (cursor != end && *cursor == '.') {
    ++cursor;
    if (!isDigit(cursor, end))
      return fail(fault::MissingDigits, cursor);
    Fraction = cursor;
    cursor = skipDigits(cursor, end);
  }
  const char *FractionEnd = cursor;
  // The exponent, saturated far beyond binary64's range.
  constexpr int64_t Saturated = int64_t(1) << 40;
  int64_t Exponent = 0;
  bool HasExponent = cursor != end && (*cursor == 'e' || *cursor == 'E');
  if (HasExponent) {
    ++cursor;
    bool NegativeExponent = cursor != end && *cursor == '-';
    if (cursor != end && (*cursor == '+' || *cursor == '-'))
      ++cursor;
    if (!isDigit(cursor, end))
      return fail(fault::MissingDigits, cursor);
    for (; isDigit(cursor, end); ++cursor)
      Exponent = std::min(Exponent * 10 + (*cursor - '0'), Saturated);
    if (NegativeExponent)
      Exponent = -Exponent;
  }
  size_t Length = cursor - Start;
  // An integer token beyond binary64's exact integers, where the caller
  // asks: checked once the token is read, and not at all otherwise.
  if (LLVM_UNLIKELY(options.safeIntegers) && !HasExponent &&
      Fraction == FractionEnd && isUnsafeInteger(Digits, IntegerEnd))
    return fail(fault::UnsafeInteger, Start);
  if (!HasExponent && isCanonicalPlainNumber(Negative, Digits, IntegerEnd,
                                             Fraction, FractionEnd)) {
    if (Error Err = chargeOutput(Length, Start))
      return Err;
    return append(CompactNode::view(CompactNode::VerbatimNumber, Start, Length),
                  Start);
  }
  if (fast && end - begin >= 8) {
    FastNumber Fast = qxlower::detail::readFastNumber(
        {Digits, IntegerEnd, Fraction, FractionEnd, Exponent, end, Negative,
         HasExponent},
        Shortest);
    if (Fast == FastNumber::Canonical) {
      if (Error Err = chargeOutput(Length, Start))
        return Err;
      return append(
          CompactNode::view(CompactNode::VerbatimNumber, Start, Length), Start);
    }
    if (Fast == FastNumber::Converted) {
      if (Error Err = chargeOutput(
              qxlower::detail::numberDecimalLength(Shortest), Start))
        return Err;
      return append(CompactNode::number(Shortest), Start);
    }
  }

  double Binary64 = 0;
  std::from_chars_result Result =
      std::from_chars(Start, cursor, Binary64, std::chars_format::general);
  if (Result.ptr != cursor)
    return fail(fault::InvalidNumber, Start);
  if (Result.ec == std::errc::result_out_of_range) {
    // Too large for binary64 is refused; too small rounds to zero. The
    // decimal exponent of the first significant digit tells them apart.
    int64_t Magnitude;
    bool Significant = *Digits != '0';
    if (Significant) {
      Magnitude = IntegerEnd - Digits;
    } else {
      const char *Nonzero = std::find_if(
          Fraction, FractionEnd, [](char Digit) { return Digit != '0'; });
      Significant = Nonzero != FractionEnd;
      Magnitude = -(Nonzero - Fraction);
    }
    if (Significant && Magnitude + Exponent > 0)
      return fail(fault::NumberOutOfRange, Start);
    Binary64 = Negative ? -0.0 : 0.0;
  } else if (Result.ec != std::errc()) {
    return fail(fault::InvalidNumber, Start);
  }
  if (Binary64 == 0 && std::signbit(Binary64) && options.allowNegativeZero)
    Binary64 = 0;
  if (!qxlower::detail::hasCanonicalText(Binary64))
    return fail(std::isfinite(Binary64) ? fault::NegativeZero
                                        : fault::NumberOutOfRange,
                Start);

  qxlower::detail::NumberDecimal Decimal =
      qxlower::detail::toNumberDecimal(Binary64);
  char Canonical[qxlower::detail::NumberScratchSize];
  size_t CanonicalLength =
      qxlower::detail::writeNumberDecimal(Decimal, Canonical) - Canonical;
  if (Error Err = chargeOutput(CanonicalLength, Start))
    return Err;
  if (StringRef(Canonical, CanonicalLength) == StringRef(Start, Length))
    return append(CompactNode::view(CompactNode::VerbatimNumber, Start, Length),
                  Start);
  return append(CompactNode::number(Decimal), Start);
}

/// The end of the run of string bytes at \p Run, taken as they are: the
/// first quote, backslash or control byte, or \p End. Where a byte before
/// it is not strict UTF-8, \p Fault gets the message and \p FaultAt the
/// byte. \p Fast takes the block scans.
static const char *scanStringBytes(const char *Run, const char *End, bool Fast,
                                   StringRef &Fault, const char *&FaultAt) {
  size_t FaultOffset;
  if (Fast) {
    qxlower::detail::StringRun Scan = qxlower::detail::scanStringRun(Run, End);
    if (LLVM_LIKELY(Scan.valid))
      return Scan.stop;
    Fault = findUtf8Fault(StringRef(Run, Scan.stop - Run), FaultOffset);
    FaultAt = Run + FaultOffset;
    return Scan.stop;
  }
  const char *Stop = qxlower::detail::findSpecialByte(Run, End);
  if (Stop == End || static_cast<unsigned char>(*Stop) < 0x80)
    return Stop;
  // The rest of the run holds non-ASCII bytes: it is validated at once.
  const char *Wide = Stop;
  Stop = qxlower::detail::findEscapedByte(Wide, End);
  Fault = findUtf8Fault(StringRef(Wide, Stop - Wide), FaultOffset);
  FaultAt = Wide + FaultOffset;
  return Stop;
}

Error StrictJsonReader::readString() {
  const char *Start = cursor;
  const char *Content = Start + 1;
  if (LLVM_LIKELY(fast)) {
    // Most strings are one valid run up to their quote, a view of the text:
    // read here, in few instructions, for short names above all.
    qxlower::detail::StringRun Scan =
        qxlower::detail::scanStringRun(Content, end);
    if (LLVM_LIKELY(Scan.valid && Scan.stop != end && *Scan.stop == '"')) {
      uint64_t Length = Scan.stop - Content;
      cursor = Scan.stop + 1;
      if (!stringsBounded)
        if (LimitFault Fault = counts.countString(Length))
          return fail(Fault, Start);
      if (Error Err = chargeOutput(2 + Length, Start))
        return Err;
      return append(CompactNode::view(CompactNode::String, Content, Length),
                    Start);
    }
  }
  return readStringInRuns();
}

LLVM_ATTRIBUTE_NOINLINE Error StrictJsonReader::readStringInRuns() {
  const char *Start = cursor++;
  const char *Content = cursor;
  // Bytes that the canonical form adds for escaped characters.
  uint64_t Extra = 0;
  bool Escaped = false;
  uint64_t Length;
  while (true) {
    // A run of bytes taken as they are, up to a quote, a backslash or a
    // control character.
    const char *Run = cursor;
    StringRef Utf8Fault;
    const char *FaultAt;
    cursor = scanStringBytes(Run, end, fast, Utf8Fault, FaultAt);
    if (!Utf8Fault.empty())
      return fail(Utf8Fault, FaultAt);
    if (Escaped)
      decoded.append(Run, cursor - Run);
    Length = Escaped ? decoded.size() : cursor - Content;
    if (LimitFault Fault = counts.checkStringLength(Length))
      return fail(Fault, Start);
    if (cursor == end)
      return fail(fault::EndOfText, cursor);
    if (*cursor == '"')
      break;
    if (*cursor != '\\')
      return fail(fault::ControlCharacter, cursor);
    if (!Escaped) {
      Escaped = true;
      decoded.assign(Content, cursor - Content);
    }
    if (Error Err = readEscape(Extra))
      return Err;
    Length = decoded.size();
    if (LimitFault Fault = counts.checkStringLength(Length))
      return fail(Fault, Start);
  }
  ++cursor;
  if (!stringsBounded)
    if (LimitFault Fault = counts.countString(Length))
      return fail(Fault, Start);
  if (Error Err = chargeOutput(2 + Length + Extra, Start))
    return Err;
  if (!Escaped)
    return append(CompactNode::view(CompactNode::String, Content, Length),
                  Start);
  return append(CompactNode::view(CompactNode::DecodedString,
                                  doc.arena.copy(decoded), Length),
                Start);
}

/// The bytes that the canonical form adds to a character it escapes.
static uint64_t escapeExtra(unsigned char Byte) {
  return qxlower::detail::canonicalByteLength(Byte) - 1;
}

Error StrictJsonReader::readEscape(uint64_t &Extra) {
  const char *Escape = cursor++;
  if (cursor == end)
    return fail(fault::EndOfText, cursor);
  char Letter = *cursor++;
  if (Letter != 'u') {
    // A short escape, from the table the writers write.
    int16_t Decoded =
        qxlower::detail::EscapedBytes[static_cast<unsigned char>(Letter)];
    if (Decoded < 0)
      return fail(fault::InvalidEscape, Escape);
    decoded.push_back(char(Decoded));
    Extra += escapeExtra(Decoded);
    return Error::success();
  }
  uint16_t Unit;
  if (Error Err = readHexUnit(Escape, Unit))
    return Err;
  uint32_t CodePoint = Unit;
  if (Unit >= 0xDC00 && Unit <= 0xDFFF)
    return fail(fault::LoneSurrogate, Escape);
  if (Unit >= 0xD800 && Unit <= 0xDBFF) {
    // A high surrogate must be followed by the escape of a low one.
    const char *Low = cursor;
    if (end - cursor < 2 || cursor[0] != '\\' || cursor[1] != 'u')
      return fail(fault::LoneSurrogate, Escape);
    cursor += 2;
    uint16_t LowUnit;
    if (Error Err = readHexUnit(Low, LowUnit))
      return Err;
    if (LowUnit < 0xDC00 || LowUnit > 0xDFFF)
      return fail(fault::LoneSurrogate, Escape);
    CodePoint = 0x10000 + ((uint32_t(Unit) - 0xD800) << 10) +
                (uint32_t(LowUnit) - 0xDC00);
  }
  char Bytes[4];
  size_t Count = qxlower::detail::encodeUtf8(CodePoint, Bytes);
  for (size_t I = 0; I < Count; ++I)
    decoded.push_back(Bytes[I]);
  if (CodePoint < 0x80)
    Extra += escapeExtra(CodePoint);
  return Error::success();
}

Error StrictJsonReader::readHexUnit(const char *Escape, uint16_t &Unit) {
  Unit = 0;
  for (int Digit = 0; Digit < 4; ++Digit, ++cursor) {
    if (cursor == end)
      return fail(fault::EndOfText, cursor);
    unsigned Value = hexDigitValue(*cursor);
    if (Value == ~0U)
      return fail(fault::InvalidUnicodeEscape, Escape);
    Unit = (Unit << 4) | Value;
  }
  return Error::success();
}

Expected<json::Value>
qxlower::parseStrictJson(StringRef Text, const CanonicalJsonLimits &Limits,
                         const StrictJsonOptions &Options) {
  CompactDocument Document;
  StrictJsonReader Reader(Text, Limits, Options, Document);
  if (Error Err = Reader.read())
    return Err;
  return buildJsonValue(Document);
}

Error qxlower::readStrictJsonInto(StringRef Text,
                                  const CanonicalJsonLimits &Limits,
                                  const StrictJsonOptions &Options,
                                  CompactDocument &Document) {
  StrictJsonReader Reader(Text, Limits, Options, Document);
  return Reader.read();
}
