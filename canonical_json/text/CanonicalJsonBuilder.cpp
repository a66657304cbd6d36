//===- canonical_json/text/CanonicalJsonBuilder.cpp - Values in -----------===//
//
// The builder fills a CompactDocument as the strict reader does, call by
// call instead of token by token: the same limit counts in the same order,
// the same nodes (strings and names as decoded strings, or, with nothing to
// escape, between quotes in the arena, written as one piece; numbers as
// their shortest decimals), each object's names ordered and checked for a
// repeat by orderMemberNames when it closes, and the text road's writer at
// the end.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJsonBuilder.h"

#include "canonical_json/BindingError.h"
#include "canonical_json/CanonicalString.h"
#include "canonical_json/FaultKind.h"
#include "canonical_json/core/CanonicalNumberDetail.h"
#include "canonical_json/core/CanonicalStringDetail.h"
#include "canonical_json/core/Faults.h"
#include "canonical_json/core/LimitCounter.h"
#include "canonical_json/core/MemberOrder.h"
#include "canonical_json/text/CanonicalTextWriter.h"
#include "canonical_json/text/CompactDocument.h"
#include "canonical_json/text/DocumentReading.h"
#include "canonical_json/text/OutputRoom.h"
#include "canonical_json/text/Utf8Encoder.h"

#include "llvm/ADT/SmallVector.h"

#include <cmath>
#include <cstring>
#include <string>

using namespace llvm;
using namespace qxlower;

namespace {

/// Copies \p Bytes to \p To: up to 16 bytes, the names and short strings
/// that most values hold, as two pieces that may overlap, without a call.
void copyBytes(char *To, StringRef Bytes) {
  const char *From = Bytes.data();
  size_t Size = Bytes.size();
  if (Size > 16) {
    std::memcpy(To, From, Size);
  } else if (Size >= 8) {
    uint64_t First, Last;
    std::memcpy(&First, From, 8);
    std::memcpy(&Last, From + Size - 8, 8);
    std::memcpy(To, &First, 8);
    std::memcpy(To + Size - 8, &Last, 8);
  } else if (Size >= 4) {
    uint32_t First, Last;
    std::memcpy(&First, From, 4);
    std::memcpy(&Last, From + Size - 4, 4);
    std::memcpy(To, &First, 4);
    std::memcpy(To + Size - 4, &Last, 4);
  } else {
    for (size_t I = 0; I < Size; ++I)
      To[I] = From[I];
  }
}

/// An open container: its node, its elements or members so far, and its
/// kind.
struct OpenContainer {
  uint32_t node;
  bool isObject;
  uint64_t count;
};

/// The kind of \p Err, an error of the library, which is consumed.
StringRef messageOf(Error Err) {
  std::optional<FaultKind> Kind;
  handleAllErrors(std::move(Err),
                  [&](const ErrorInfoBase &Info) { Kind = faultKind(Info); });
  return Kind ? faultMessage(*Kind) : StringRef(fault::InvalidNumber);
}

/// Whether \p Byte may start or end a JSON number token.
bool isDigitByte(char Byte) { return Byte >= '0' && Byte <= '9'; }

} // namespace

struct CanonicalJsonBuilder::State {
  State(const CanonicalJsonLimits &Limits, const StrictJsonOptions &Options)
      : limits(Limits), options(Options), counts(limits) {}

  CanonicalJsonLimits limits;
  StrictJsonOptions options;
  LimitCounter counts;
  CompactDocument document;
  /// A number text's own reading, kept too.
  CompactDocument numberDocument;
  OutputRoom output;
  SmallVector<OpenContainer, 16> open;
  /// In an object: a member named, whose value is due.
  bool named = false;
  /// The root is complete.
  bool complete = false;
  /// The first fault, which every later call gives again.
  StringRef fault;
  /// A string given as UTF-16, as UTF-8.
  std::string utf8;

  /// Forgets the value and any fault, keeping the room.
  void clear() {
    document.reset();
    open.clear();
    named = false;
    complete = false;
    fault = StringRef();
    counts.reset();
  }

  Error fail(StringRef Message) {
    if (fault.empty())
      fault = Message;
    return makeBindingError(fault);
  }
  Error fail(LimitFault Fault) { return fail(Fault.message()); }
  Error failed() { return makeBindingError(fault); }

  Error chargeOutput(uint64_t Count) {
    if (LimitFault Fault = counts.chargeOutput(Count))
      return fail(Fault);
    return Error::success();
  }

  Error append(CompactNode Node) {
    if (document.nodes.push_back(Node))
      return Error::success();
    return fail(fault::TooManyNodes);
  }

  /// Counts one more element or member of the innermost open container,
  /// with its comma, within its limit.
  Error countElement() {
    OpenContainer &Top = open.back();
    uint64_t Count = Top.count + 1;
    if (LimitFault Fault = Top.isObject ? counts.checkObjectMembers(Count)
                                        : counts.checkArrayElements(Count))
      return fail(Fault);
    Top.count = Count;
    return Count > 1 ? chargeOutput(1) : Error::success();
  }

  /// A value starts: as the root, an array's element or a named member's
  /// value; the depth and structural work limits.
  Error beginValue() {
    if (!fault.empty())
      return failed();
    if (open.empty()) {
      if (complete)
        return fail(fault::BuilderSequence);
    } else if (open.back().isObject) {
      if (!named)
        return fail(fault::BuilderSequence);
      named = false;
    } else if (Error Err = countElement()) {
      return Err;
    }
    if (LimitFault Fault = counts.visitValue(open.size() + 1))
      return fail(Fault);
    return Error::success();
  }

  /// A value is complete.
  void endValue() {
    if (open.empty())
      complete = true;
  }

  /// The string limits, validation and canonical length of \p Utf8, and
  /// its node.
  Error addString(StringRef Utf8) {
    if (LimitFault Fault = counts.countString(Utf8.size()))
      return fail(Fault);
    uint64_t Length;
    if (Utf8.size() <= qxlower::detail::MaxInlineTestBytes &&
        qxlower::detail::isPlainAscii(Utf8)) {
      Length = Utf8.size() + 2;
    } else {
      Expected<uint64_t> Checked = canonicalStringLength(Utf8);
      if (!Checked)
        return fail(messageOf(Checked.takeError()));
      Length = *Checked;
    }
    return placeString(Utf8, Length, nullptr);
  }

  /// The string limits, UTF-8 form and canonical length of \p Points, code
  /// points that must be scalar values, found in one pass, and its node. A
  /// short string is written straight into the arena, with room for its
  /// longest form; a long one, for which that room could be mostly waste,
  /// into utf8, and copied. Either room has the closing quote's byte after
  /// the longest form, which encodeCodePoints may write over.
  template <typename UnitT> Error addCodePoints(ArrayRef<UnitT> Points) {
    constexpr size_t LongestInArena = 4096;
    size_t MaxBytes =
        Points.size() * qxlower::detail::MaxUtf8BytesPerUnit<UnitT>;
    char *Quoted;
    bool InArena = MaxBytes <= LongestInArena;
    if (InArena) {
      Quoted = document.arena.room(MaxBytes + 2);
    } else {
      utf8.resize(MaxBytes + 2);
      Quoted = &utf8[0];
    }
    qxlower::detail::EncodedCodePoints Encoded =
        qxlower::detail::encodeCodePoints(Points.data(), Points.size(),
                                          Quoted + 1);
    if (LimitFault Fault = counts.countString(Encoded.size))
      return fail(Fault);
    if (!Encoded.scalarValues)
      return fail(fault::Utf8ScalarValue);
    return placeString(StringRef(Quoted + 1, Encoded.size),
                       2 + Encoded.size + Encoded.escapeBytes,
                       InArena ? Quoted : nullptr);
  }

  /// The node of the string \p Utf8, whose canonical form takes \p Length
  /// bytes. With \p Quoted, the string lies in the arena at Quoted + 1,
  /// with a byte free on each side; else it is copied there.
  Error placeString(StringRef Utf8, uint64_t Length, char *Quoted) {
    if (Error Err = chargeOutput(Length))
      return Err;
    if (Length != Utf8.size() + 2)
      return append(CompactNode::view(
          CompactNode::DecodedString,
          Quoted ? Utf8.data() : document.arena.copy(Utf8), Utf8.size()));
    // Nothing to escape: the bytes between quotes are the canonical form,
    // which the writer copies whole.
    if (!Quoted) {
      Quoted = document.arena.room(Utf8.size() + 2);
      copyBytes(Quoted + 1, Utf8);
    }
    Quoted[0] = '"';
    Quoted[Utf8.size() + 1] = '"';
    return append(
        CompactNode::view(CompactNode::String, Quoted + 1, Utf8.size()));
  }

  /// \p Units as UTF-8 in utf8; false for a lone surrogate.
  bool decodeUtf16(ArrayRef<uint16_t> Units) {
    utf8.clear();
    for (size_t I = 0; I < Units.size(); ++I) {
      uint32_t CodePoint = Units[I];
      if (CodePoint >= 0xDC00 && CodePoint <= 0xDFFF)
        return false;
      if (CodePoint >= 0xD800 && CodePoint <= 0xDBFF) {
        if (I + 1 == Units.size() || Units[I + 1] < 0xDC00 ||
            Units[I + 1] > 0xDFFF)
          return false;
        CodePoint =
            0x10000 + ((CodePoint - 0xD800) << 10) + (Units[++I] - 0xDC00);
      }
      char Bytes[4];
      utf8.append(Bytes, qxlower::detail::encodeUtf8(CodePoint, Bytes));
    }
    return true;
  }

  /// A member name, which \p Add adds.
  template <typename AddFn> Error name(AddFn Add) {
    if (!fault.empty())
      return failed();
    if (open.empty() || !open.back().isObject || named)
      return fail(fault::BuilderSequence);
    if (Error Err = countElement())
      return Err;
    // The name's colon.
    if (Error Err = chargeOutput(1))
      return Err;
    if (Error Err = Add())
      return Err;
    named = true;
    return Error::success();
  }

  /// A string value, which \p Add adds.
  template <typename AddFn> Error string(AddFn Add) {
    if (Error Err = beginValue())
      return Err;
    if (Error Err = Add())
      return Err;
    endValue();
    return Error::success();
  }

  /// A number of a value begun.
  Error addNumber(double Value) {
    if (Value == 0 && options.allowNegativeZero)
      Value = 0;
    if (!qxlower::detail::hasCanonicalText(Value))
      return fail(std::isfinite(Value) ? fault::NegativeZero
                                       : fault::NonFiniteNumber);
    qxlower::detail::NumberDecimal Decimal =
        qxlower::detail::toNumberDecimal(Value);
    if (Error Err = chargeOutput(qxlower::detail::numberDecimalLength(Decimal)))
      return Err;
    if (Error Err = append(CompactNode::number(Decimal)))
      return Err;
    endValue();
    return Error::success();
  }

  Error numberText(StringRef Text) {
    if (Error Err = beginValue())
      return Err;
    // A number token, nothing around it: what the reader reads of it.
    if (Text.empty() || !(isDigitByte(Text.front()) || Text.front() == '-') ||
        !isDigitByte(Text.back()))
      return fail(fault::InvalidNumber);
    if (Error Err = readStrictJsonInto(Text, CanonicalJsonLimits::unlimited(),
                                       options, numberDocument))
      return fail(messageOf(std::move(Err)));
    const CompactNode &Read = numberDocument.nodes[0];
    if (numberDocument.nodes.size() != 1)
      return fail(fault::InvalidNumber);
    if (Error Err = chargeOutput(numberDocument.canonicalLength))
      return Err;
    CompactNode Node =
        Read.kind() == CompactNode::VerbatimNumber
            ? CompactNode::view(CompactNode::VerbatimNumber,
                                document.arena.copy(Read.text()), Read.size())
            : Read;
    if (Error Err = append(Node))
      return Err;
    endValue();
    return Error::success();
  }

  Error literal(CompactNode::LiteralValue Value, StringRef Word) {
    if (Error Err = beginValue())
      return Err;
    if (Error Err = chargeOutput(Word.size()))
      return Err;
    if (Error Err = append(CompactNode::literal(Value, Word.data())))
      return Err;
    endValue();
    return Error::success();
  }

  Error begin(bool IsObject) {
    if (Error Err = beginValue())
      return Err;
    if (Error Err = chargeOutput(2))
      return Err;
    uint32_t Index = document.nodes.size();
    if (Error Err = append(CompactNode::openIn(
            IsObject ? CompactNode::Object : CompactNode::Array, ~0u)))
      return Err;
    open.push_back({Index, IsObject, 0});
    document.depth = std::max<uint64_t>(document.depth, open.size());
    return Error::success();
  }

  /// The index after the last node of the complete value at \p Index.
  uint32_t valueEnd(uint32_t Index) const {
    const CompactNode &Node = document.nodes[Index];
    return Node.isContainer() ? Node.subtreeEnd() : Index + 1;
  }

  Error end(bool IsObject) {
    if (!fault.empty())
      return failed();
    if (open.empty() || open.back().isObject != IsObject || named)
      return fail(fault::BuilderSequence);
    OpenContainer Closed = open.pop_back_val();
    CompactNodeStore &Nodes = document.nodes;
    CompactNode &Container = Nodes[Closed.node];
    Container.setSize(Closed.count);
    uint32_t End = Nodes.size();
    if (!IsObject) {
      Container.closeArray(End);
      endValue();
      return Error::success();
    }
    std::vector<uint32_t> &Members = document.memberOrder;
    size_t Offset = Members.size();
    for (uint32_t Name = Closed.node + 1; Name < End; Name = valueEnd(Name + 1))
      Members.push_back(Name);
    if (qxlower::detail::orderMemberNames(
            Members.data() + Offset, Closed.count,
            [&](uint32_t Name) { return Nodes[Name].text(); },
            &document.shapes) == qxlower::detail::NameOrder::Repeated)
      return fail(fault::DuplicateName);
    Container.closeObject(End, uint32_t(Offset));
    endValue();
    return Error::success();
  }

  Expected<StringRef> finish() {
    if (fault.empty() && (!complete || !open.empty()))
      fault = fault::BuilderSequence;
    if (!fault.empty()) {
      Error Err = failed();
      clear();
      return Err;
    }
    document.canonicalLength = counts.chargedOutput();
    char *Room = output.take(document.canonicalLength);
    writeCanonicalText(document, Room);
    StringRef Text(Room, document.canonicalLength);
    clear();
    return Text;
  }
};

CanonicalJsonBuilder::CanonicalJsonBuilder(const CanonicalJsonLimits &Limits,
                                           const StrictJsonOptions &Options)
    : state(std::make_unique<State>(Limits, Options)) {}

CanonicalJsonBuilder::~CanonicalJsonBuilder() = default;
CanonicalJsonBuilder::CanonicalJsonBuilder(CanonicalJsonBuilder &&) = default;
CanonicalJsonBuilder &
CanonicalJsonBuilder::operator=(CanonicalJsonBuilder &&) = default;

Error CanonicalJsonBuilder::beginObject() { return state->begin(true); }
Error CanonicalJsonBuilder::beginArray() { return state->begin(false); }
Error CanonicalJsonBuilder::endObject() { return state->end(true); }
Error CanonicalJsonBuilder::endArray() { return state->end(false); }

Error CanonicalJsonBuilder::memberName(StringRef Utf8) {
  return state->name([&] { return state->addString(Utf8); });
}

Error CanonicalJsonBuilder::memberName(ArrayRef<uint16_t> Utf16) {
  if (!state->fault.empty())
    return state->failed();
  if (!state->decodeUtf16(Utf16))
    return state->fail(fault::Utf8ScalarValue);
  return state->name([&] { return state->addString(state->utf8); });
}

Error CanonicalJsonBuilder::string(StringRef Utf8) {
  return state->string([&] { return state->addString(Utf8); });
}

Error CanonicalJsonBuilder::string(ArrayRef<uint16_t> Utf16) {
  if (!state->fault.empty())
    return state->failed();
  if (!state->decodeUtf16(Utf16))
    return state->fail(fault::Utf8ScalarValue);
  return state->string([&] { return state->addString(state->utf8); });
}

Error CanonicalJsonBuilder::memberNameOfCodePoints(ArrayRef<uint8_t> Points) {
  return state->name([&] { return state->addCodePoints(Points); });
}
Error CanonicalJsonBuilder::memberNameOfCodePoints(ArrayRef<uint16_t> Points) {
  return state->name([&] { return state->addCodePoints(Points); });
}
Error CanonicalJsonBuilder::memberNameOfCodePoints(ArrayRef<uint32_t> Points) {
  return state->name([&] { return state->addCodePoints(Points); });
}
Error CanonicalJsonBuilder::stringOfCodePoints(ArrayRef<uint8_t> Points) {
  return state->string([&] { return state->addCodePoints(Points); });
}
Error CanonicalJsonBuilder::stringOfCodePoints(ArrayRef<uint16_t> Points) {
  return state->string([&] { return state->addCodePoints(Points); });
}
Error CanonicalJsonBuilder::stringOfCodePoints(ArrayRef<uint32_t> Points) {
  return state->string([&] { return state->addCodePoints(Points); });
}

Error CanonicalJsonBuilder::number(double Value) {
  if (Error Err = state->beginValue())
    return Err;
  return state->addNumber(Value);
}

Error CanonicalJsonBuilder::integer(int64_t Value) {
  if (Error Err = state->beginValue())
    return Err;
  constexpr int64_t LargestSafe = (int64_t(1) << 53) - 1;
  if (state->options.safeIntegers &&
      (Value > LargestSafe || Value < -LargestSafe))
    return state->fail(fault::UnsafeInteger);
  // The nearest binary64 value, ties to even.
  return state->addNumber(double(Value));
}

Error CanonicalJsonBuilder::numberText(StringRef Text) {
  return state->numberText(Text);
}

Error CanonicalJsonBuilder::boolean(bool Value) {
  return Value ? state->literal(CompactNode::LiteralValue::True, "true")
               : state->literal(CompactNode::LiteralValue::False, "false");
}

Error CanonicalJsonBuilder::null() {
  return state->literal(CompactNode::LiteralValue::Null, "null");
}

Expected<StringRef> CanonicalJsonBuilder::finish() { return state->finish(); }

void CanonicalJsonBuilder::reset() { state->clear(); }
