//===- canonical_json/tree/CanonicalJsonEmitter.cpp - Canonical JSON ------===//

#include "canonical_json/CanonicalJsonEmitter.h"

#include "canonical_json/BindingError.h"
#include "canonical_json/core/CanonicalNumberDetail.h"
#include "canonical_json/core/CanonicalStringDetail.h"
#include "canonical_json/core/ExactOutput.h"
#include "canonical_json/core/Faults.h"
#include "canonical_json/core/LimitCounter.h"
#include "canonical_json/core/MemberOrder.h"
#include "canonical_json/tree/ObjectMembers.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/Endian.h"
#include "llvm/Support/ErrorHandling.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <memory>

using namespace llvm;
using namespace qxlower;

namespace {

/// Per-thread fault injection: fail every call after a successful
/// measurement. Nothing in the library sets it.
thread_local bool injectCanonicalEmissionFailure = false;

/// An array of scalars whose numbers the measuring pass has converted, for
/// the writing pass to write from their decimals.
struct RecordedArray {
  const json::Array *array;
  /// The end of the decimals of its numbers, which are stored last element
  /// first: the writing pass takes them from here downwards.
  const qxlower::detail::NumberDecimal *decimalsEnd;

  bool operator<(const RecordedArray &Other) const {
    return std::less<const json::Array *>()(array, Other.array);
  }
};

/// Arrays of scalars of at least this many elements have their numbers'
/// decimals kept: the writing pass then converts none of them again, and
/// looks each such array up once.
constexpr size_t MinRecordedElements = 32;

/// One member of an object on its way to the output: its sort key, its
/// bucket in the object's table, and whether its name is known to need no
/// escape (in the bucket pointer's low bit, which alignment leaves free).
class MemberEntry {
public:
  MemberEntry() = default;
  MemberEntry(uint64_t Prefix, const json::Object::value_type &Member,
              bool PlainName)
      : prefix(Prefix),
        bucket(reinterpret_cast<uintptr_t>(&Member) | uintptr_t(PlainName)) {}

  const json::Object::value_type &member() const {
    return *reinterpret_cast<const json::Object::value_type *>(address());
  }
  StringRef name() const { return member().first; }
  /// The address of the member's bucket: entries in table order ascend.
  uintptr_t address() const { return bucket & ~uintptr_t(1); }
  bool plainName() const { return bucket & 1; }

  /// The sort key, as sortMembersByName reads it.
  uint64_t prefix;

private:
  uintptr_t bucket;
};

static_assert(alignof(json::Object::value_type) >= 2,
              "a bucket's address leaves its low bit free");

/// Objects of this many members keep their order in the call's
/// MemberShapes for the next object of the same names. Objects of one shape,
/// such as the records of an array, have the same names in the same table
/// order, and so the same order by name: a match is checked name by name
/// and spares the sort.
constexpr size_t MinShapeMembers = 3;
constexpr size_t MaxShapeMembers = 16;
static_assert(MaxShapeMembers <= MemberShapes::MaxMembers,
              "the shapes kept fit the cache");

/// Where the entries of each object with members start in the measuring
/// pass's member list. The measuring pass walks each object's table once,
/// measuring its names, and sorts its entries there: the writing pass then
/// walks neither the table nor the names again, and finds an object's
/// entries with one lookup.
using RecordedObjects = DenseMap<const json::Object *, size_t>;

/// The member entries that fit inline, and the objects that the map's first
/// table, of 64 buckets, holds: a small document's.
constexpr size_t InlineMemberRoom = 32;
constexpr size_t FirstTableObjects = 47;
/// The room the entries and the map take once they outgrow that: a
/// catalog's worth of each. Both then grow fourfold, so that they are a few
/// blocks a call.
constexpr size_t FirstMemberRoom = 1024;
constexpr size_t FirstObjectRoom = 160;

/// Objects of at least this many members are written fetching their
/// members' buckets and names into the cache ahead of use.
constexpr size_t MinPrefetchedMembers = 32;

/// The decimals the measuring pass keeps for the writing pass: blocks that
/// never move, each at least twice the one before, so a call allocates a few
/// of them however many arrays it records.
class DecimalStore {
public:
  /// Room for \p Count decimals, in one piece.
  qxlower::detail::NumberDecimal *take(size_t Count) {
    if (Count > size_t(blockEnd - cursor)) {
      lastBlockSize = std::max({Count, 2 * lastBlockSize, size_t(4096)});
      blocks.push_back(
          std::make_unique<qxlower::detail::NumberDecimal[]>(lastBlockSize));
      cursor = blocks.back().get();
      blockEnd = cursor + lastBlockSize;
    }
    qxlower::detail::NumberDecimal *Taken = cursor;
    cursor += Count;
    return Taken;
  }

  /// Gives back what the last take took beyond \p Used.
  void giveBack(qxlower::detail::NumberDecimal *Used) { cursor = Used; }

private:
  SmallVector<std::unique_ptr<qxlower::detail::NumberDecimal[]>, 4> blocks;
  qxlower::detail::NumberDecimal *cursor = nullptr;
  qxlower::detail::NumberDecimal *blockEnd = nullptr;
  size_t lastBlockSize = 0;
};

/// One value waiting on the measuring pass's work stack.
struct MeasureWorkItem {
  const json::Value *value;
  uint64_t depth;
};

/// The measuring pass: enforces the limits, validates every string and
/// number, sums the exact length of the canonical text and orders each
/// object's members for the writing pass, walking the tree with its own
/// stack.
class CanonicalJsonMeasurer {
public:
  CanonicalJsonMeasurer(const CanonicalJsonLimits &Limits,
                        const json::Value &Root)
      : counts(Limits) {
    workStack.push_back({&Root, 1});
  }

  /// Measures everything on the work stack; stops at the first fault.
  Error run();

  /// The length of the canonical text, once run has succeeded.
  uint64_t measuredBytes() const { return counts.chargedOutput(); }

  /// The arrays whose numbers' decimals were kept, ordered by address, once
  /// run has succeeded.
  ArrayRef<RecordedArray> recordedArrays() const { return recorded; }

  /// The objects with members and the list of their sorted entries, once
  /// run has succeeded.
  const RecordedObjects &recordedObjects() const { return objects; }
  ArrayRef<MemberEntry> recordedMembers() const { return members; }

private:
  Error chargeOutputBytes(uint64_t Count);
  /// Visits one value of depth \p Depth: the depth and structural work
  /// limits, then measureValue.
  Error visit(const json::Value &Value, uint64_t Depth);
  /// The step of one value of depth \p Depth, by its kind.
  Error measureValue(const json::Value &Value, uint64_t Depth);
  Error measureNumber(const json::Value &Number);
  /// measureNumber, keeping the decimal in \p Decimal.
  Error measureRecordedNumber(const json::Value &Number,
                              qxlower::detail::NumberDecimal &Decimal);
  Error measureArray(const json::Array &Array, uint64_t Depth);
  Error measureObject(const json::Object &Object, uint64_t Depth);
  /// The string limits, then the canonical length of a string value.
  Error measureString(StringRef Text);
  /// measureString for the name of \p Member, whose entry it adds to the
  /// member list, knowing whether the name's canonical form is its bytes
  /// between quotes.
  Error measureName(const json::Object::value_type &Member);
  /// Sorts \p Entries, one object's in table order, by name: as an earlier
  /// object of the same shape, or by their keys.
  void sortMembers(MutableArrayRef<MemberEntry> Entries);

  LimitCounter counts;
  SmallVector<MeasureWorkItem, 64> workStack;
  DecimalStore decimals;
  SmallVector<RecordedArray, 4> recorded;
  /// The entries of every object, each object's sorted, the buffer the sort
  /// spreads large objects through, and where each object's entries start:
  /// a few growing blocks a call.
  SmallVector<MemberEntry, InlineMemberRoom> members;
  SmallVector<MemberEntry, 0> sortScratch;
  /// The orders of the last objects sorted, viewing the tree's names,
  /// which outlive the call.
  MemberShapes shapes{/*CopiesNames=*/false};
  RecordedObjects objects;
  /// The objects the map has room for.
  size_t objectsRoom = FirstTableObjects;
};

} // namespace

/// The name of \p Entry, for sortMembersByName.
static StringRef nameOf(const MemberEntry &Entry) { return Entry.name(); }

/// Asks the processor to fetch \p Address into the cache: a hint, which may
/// be ignored, and which never faults.
static void prefetch(const void *Address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(Address);
#else
  (void)Address;
#endif
}

/// The error of a refused limit.
static Error limitError(LimitFault Fault) {
  return makeBindingError(Fault.message());
}

/// Reads \p Number into \p Binary64 and returns true where it has a
/// canonical text (integers are read as their nearest binary64 value, ties
/// to even).
static bool readCanonicalBinary64(const json::Value &Number, double &Binary64) {
  auto Read = Number.getAsNumber();
  if (!Read)
    return false;
  Binary64 = *Read;
  return qxlower::detail::hasCanonicalText(Binary64);
}

/// The largest integer whose neighbours are both binary64 values.
constexpr double LargestSafeInteger = 9007199254740991.0;

/// Reads \p Number as an integer of magnitude 1 to 2^53 - 1 into
/// \p Integer where it is one: its canonical text is then its digits.
/// Zero is left to the general path, which refuses negative zero.
static bool readSmallInteger(const json::Value &Number, int64_t &Integer) {
  auto Read = Number.getAsNumber();
  if (!Read || !(*Read >= -LargestSafeInteger && *Read <= LargestSafeInteger))
    return false;
  Integer = int64_t(*Read);
  return double(Integer) == *Read && Integer != 0;
}

/// The magnitude of \p Integer, a small integer.
static uint64_t magnitudeOf(int64_t Integer) {
  return Integer < 0 ? 0 - uint64_t(Integer) : uint64_t(Integer);
}

/// The length of the text of \p Integer, a small integer.
static uint64_t smallIntegerLength(int64_t Integer) {
  return (Integer < 0) + qxlower::detail::decimalDigits(magnitudeOf(Integer));
}

/// Writes the text of \p Integer, a small integer, to \p Out, which has
/// room for 20 bytes, and returns its end.
static char *writeSmallInteger(int64_t Integer, char *Out) {
  if (Integer < 0)
    *Out++ = '-';
  uint64_t Magnitude = magnitudeOf(Integer);
  int32_t Count = qxlower::detail::decimalDigits(Magnitude);
  qxlower::detail::writeDigits(Magnitude, Count, Out);
  return Out + Count;
}

Error CanonicalJsonMeasurer::run() {
  while (!workStack.empty()) {
    MeasureWorkItem Item = workStack.pop_back_val();
    if (Error Err = visit(*Item.value, Item.depth))
      return Err;
  }
  // The writing pass looks the recorded arrays up by address.
  llvm::sort(recorded);
  return Error::success();
}

Error CanonicalJsonMeasurer::visit(const json::Value &Value, uint64_t Depth) {
  if (LimitFault Fault = counts.visitValue(Depth))
    return limitError(Fault);
  return measureValue(Value, Depth);
}

Error CanonicalJsonMeasurer::measureValue(const json::Value &Value,
                                          uint64_t Depth) {
  switch (Value.kind()) {
  case json::Value::Null:
    return chargeOutputBytes(4);
  case json::Value::Boolean:
    return chargeOutputBytes(*Value.getAsBoolean() ? 4 : 5);
  case json::Value::String:
    return measureString(*Value.getAsString());
  case json::Value::Array:
    return measureArray(*Value.getAsArray(), Depth);
  case json::Value::Object:
    return measureObject(*Value.getAsObject(), Depth);
  default:
    return measureNumber(Value);
  }
}

Error CanonicalJsonMeasurer::chargeOutputBytes(uint64_t Count) {
  if (LimitFault Fault = counts.chargeOutput(Count))
    return limitError(Fault);
  return Error::success();
}

Error CanonicalJsonMeasurer::measureNumber(const json::Value &Number) {
  int64_t Integer;
  if (readSmallInteger(Number, Integer))
    return chargeOutputBytes(smallIntegerLength(Integer));
  double Binary64;
  if (!readCanonicalBinary64(Number, Binary64))
    return makeBindingError(fault::TreeNumber);
  return chargeOutputBytes(qxlower::detail::numberDecimalLength(
      qxlower::detail::toNumberDecimal(Binary64)));
}

Error CanonicalJsonMeasurer::measureRecordedNumber(
    const json::Value &Number, qxlower::detail::NumberDecimal &Decimal) {
  double Binary64;
  if (!readCanonicalBinary64(Number, Binary64))
    return makeBindingError(fault::TreeNumber);
  Decimal = qxlower::detail::toNumberDecimal(Binary64);
  return chargeOutputBytes(qxlower::detail::numberDecimalLength(Decimal));
}

Error CanonicalJsonMeasurer::measureArray(const json::Array &Array,
                                          uint64_t Depth) {
  uint64_t Count = Array.size();
  if (LimitFault Fault = counts.checkArrayElements(Count))
    return limitError(Fault);
  // The brackets and the commas, charged at once: nothing else is checked
  // between them.
  if (Error Err = chargeOutputBytes(Count == 0 ? 2 : Count + 1))
    return Err;
  // Elements are visited last to first, each container with all it holds
  // before the elements before it. So a run of scalars at the end is
  // visited now, in that order, and only the elements before it wait on the
  // stack, pushed first to last: an array of scalars is never pushed.
  auto Begin = Array.begin(), End = Array.end();
  // The elements share one depth: the first one visited, pushed or not,
  // would fail the depth limit.
  if (Begin != End)
    if (LimitFault Fault = counts.checkDepth(Depth + 1))
      return limitError(Fault);
  // A long array's numbers keep their decimals if it holds scalars only.
  qxlower::detail::NumberDecimal *Decimals =
      Count >= MinRecordedElements ? decimals.take(Count) : nullptr;
  qxlower::detail::NumberDecimal *NextDecimal = Decimals;
  for (; End != Begin; --End) {
    const json::Value &Last = End[-1];
    if (Last.kind() == json::Value::Array || Last.kind() == json::Value::Object)
      break;
    if (LimitFault Fault = counts.countValue())
      return limitError(Fault);
    if (Decimals && Last.kind() == json::Value::Number) {
      if (Error Err = measureRecordedNumber(Last, *NextDecimal++))
        return Err;
      continue;
    }
    if (Error Err = measureValue(Last, Depth + 1))
      return Err;
  }
  if (Decimals && End == Begin) {
    // The list grows fourfold, so that it too is a few blocks a call.
    if (recorded.size() == recorded.capacity())
      recorded.reserve(4 * recorded.size());
    recorded.push_back({&Array, NextDecimal});
    decimals.giveBack(NextDecimal);
  } else if (Decimals) {
    decimals.giveBack(Decimals);
  }
  for (auto Element = Begin; Element != End; ++Element)
    workStack.push_back({&*Element, Depth + 1});
  return Error::success();
}

Error CanonicalJsonMeasurer::measureObject(const json::Object &Object,
                                           uint64_t Depth) {
  uint64_t Count = Object.size();
  if (LimitFault Fault = counts.checkObjectMembers(Count))
    return limitError(Fault);
  // The braces, the commas and the colons, charged at once.
  if (Error Err = chargeOutputBytes(Count == 0 ? 2 : 2 * Count + 1))
    return Err;
  if (Count == 0)
    return Error::success();
  // All names are measured now, before any member value is visited, and the
  // members are sorted here, once, for the writing pass.
  size_t First = members.size();
  if (First + Count > members.capacity())
    members.reserve(std::max<size_t>(
        {First + Count,
         std::min<size_t>(4 * members.capacity(), members.max_size()),
         FirstMemberRoom}));
  workStack.reserve(workStack.size() + Count);
  if (Error Err = qxlower::detail::forEachObjectMember(
          Object, [&](const json::Object::value_type &Member) -> Error {
            if (Error Err = measureName(Member))
              return Err;
            workStack.push_back({&Member.second, Depth + 1});
            return Error::success();
          }))
    return Err;
  sortMembers(MutableArrayRef<MemberEntry>(members).drop_front(First));
  if (objects.size() == objectsRoom) {
    objectsRoom = std::max(4 * objectsRoom, FirstObjectRoom);
    objects.reserve(objectsRoom);
  }
  objects.try_emplace(&Object, First);
  return Error::success();
}

void CanonicalJsonMeasurer::sortMembers(MutableArrayRef<MemberEntry> Entries) {
  size_t Count = Entries.size();
  bool HasShapeSize = Count >= MinShapeMembers && Count <= MaxShapeMembers;
  MemberEntry TableOrder[MaxShapeMembers];
  if (HasShapeSize) {
    std::copy(Entries.begin(), Entries.end(), TableOrder);
    auto NameAt = [&](size_t Place) { return TableOrder[Place].name(); };
    if (const uint8_t *Order = shapes.find(Count, NameAt)) {
      for (size_t Place = 0; Place != Count; ++Place)
        Entries[Place] = TableOrder[Order[Place]];
      return;
    }
  }
  for (MemberEntry &Entry : Entries)
    Entry.prefix = qxlower::detail::memberOrderPrefix(Entry.name());
  qxlower::detail::sortMembersByName(Entries, sortScratch, nameOf);
  if (!HasShapeSize)
    return;
  // Table order is address order: each sorted entry's place is found by its
  // bucket's address.
  uint8_t Order[MaxShapeMembers];
  for (size_t Place = 0; Place != Count; ++Place)
    Order[Place] = uint8_t(
        std::lower_bound(TableOrder, TableOrder + Count, Entries[Place],
                         [](const MemberEntry &LHS, const MemberEntry &RHS) {
                           return LHS.address() < RHS.address();
                         }) -
        TableOrder);
  shapes.keep(
      Count, [&](size_t Place) { return TableOrder[Place].name(); }, Order);
}

Error CanonicalJsonMeasurer::measureName(
    const json::Object::value_type &Member) {
  StringRef Name = Member.first;
  if (LimitFault Fault = counts.countString(Name.size()))
    return limitError(Fault);
  if (Name.size() <= qxlower::detail::MaxInlineTestBytes &&
      qxlower::detail::isPlainAscii(Name)) {
    members.emplace_back(0, Member, /*PlainName=*/true);
    return chargeOutputBytes(Name.size() + 2);
  }
  Expected<uint64_t> Length = canonicalStringLength(Name);
  if (!Length)
    return Length.takeError();
  members.emplace_back(0, Member, *Length == Name.size() + 2);
  return chargeOutputBytes(*Length);
}

Error CanonicalJsonMeasurer::measureString(StringRef Text) {
  if (LimitFault Fault = counts.countString(Text.size()))
    return limitError(Fault);
  // Short ASCII text without escapes, the most common, without the decoder.
  if (Text.size() <= qxlower::detail::MaxInlineTestBytes &&
      qxlower::detail::isPlainAscii(Text))
    return chargeOutputBytes(Text.size() + 2);
  Expected<uint64_t> Length = canonicalStringLength(Text);
  if (!Length)
    return Length.takeError();
  return chargeOutputBytes(*Length);
}

namespace {

/// The writing pass: writes the canonical text of a measured tree.
///
/// The measuring pass has validated every string, member name and number of
/// the tree and charged every byte, so nothing here can fail: strings are
/// written without decoding them again, and each object from the entries
/// the measuring pass sorted by the UTF-16 code units of their names,
/// knowing which names are copied whole.
class CanonicalJsonWriter {
public:
  /// Writes to \p Out; the numbers of \p Recorded, ordered by address, are
  /// written from their decimals. Each object with members is written in
  /// the order of its entries in \p Members, which start where \p Objects
  /// says.
  CanonicalJsonWriter(ExactOutput &Out, ArrayRef<RecordedArray> Recorded,
                      const RecordedObjects &Objects,
                      ArrayRef<MemberEntry> Members)
      : out(Out), recorded(Recorded), objects(Objects), members(Members) {}

  /// Writes \p Value and, recursively, its children.
  void writeValue(const json::Value &Value);

private:
  void writeNumber(const json::Value &Number);
  void writeArray(const json::Array &Array);
  /// Writes a recorded array of scalars: its numbers from the decimals that
  /// end at \p DecimalsEnd.
  void writeRecordedArray(const json::Array &Array,
                          const qxlower::detail::NumberDecimal *DecimalsEnd);
  /// Writes an object: its members in the order of its recorded entries.
  void writeObject(const json::Object &Object);
  /// Writes a string value or a name that the measuring pass accepted.
  void writeString(StringRef Text);
  /// writeValue for an element or a member value: a string, the most
  /// common, is written here without the call.
  void writeChild(const json::Value &Value) {
    if (Value.kind() != json::Value::String)
      return writeValue(Value);
    writeString(*Value.getAsString());
  }

  ExactOutput &out;
  ArrayRef<RecordedArray> recorded;
  const RecordedObjects &objects;
  ArrayRef<MemberEntry> members;
};

} // namespace

void CanonicalJsonWriter::writeValue(const json::Value &Value) {
  switch (Value.kind()) {
  case json::Value::Null:
    out.write("null", 4);
    return;
  case json::Value::Boolean:
    if (*Value.getAsBoolean())
      out.write("true", 4);
    else
      out.write("false", 5);
    return;
  case json::Value::Number:
    return writeNumber(Value);
  case json::Value::String:
    return writeString(*Value.getAsString());
  case json::Value::Array:
    return writeArray(*Value.getAsArray());
  case json::Value::Object:
    return writeObject(*Value.getAsObject());
  }
  llvm_unreachable("a JSON value of no kind");
}

void CanonicalJsonWriter::writeString(StringRef Text) {
  // Validated: only escapes matter, and a short text is checked inline.
  if (Text.size() <= qxlower::detail::MaxInlineTestBytes &&
      qxlower::detail::needsNoEscape(Text))
    out.writeQuoted(Text);
  else
    writeValidCanonicalString(Text, out);
}

void CanonicalJsonWriter::writeNumber(const json::Value &Number) {
  int64_t Integer;
  if (readSmallInteger(Number, Integer)) {
    out.writeBounded<20>(
        [&](char *Text) { return writeSmallInteger(Integer, Text); });
    return;
  }
  double Binary64 = 0;
  bool Canonical = readCanonicalBinary64(Number, Binary64);
  assert(Canonical && "a number the measuring pass refuses is written");
  (void)Canonical;
  out.writeBounded<qxlower::detail::NumberScratchSize>([&](char *Text) {
    return qxlower::detail::writeCanonicalNumber(Binary64, Text);
  });
}

void CanonicalJsonWriter::writeArray(const json::Array &Array) {
  if (Array.size() >= MinRecordedElements && !recorded.empty()) {
    const RecordedArray *Found =
        llvm::lower_bound(recorded, RecordedArray{&Array, nullptr});
    if (Found != recorded.end() && Found->array == &Array)
      return writeRecordedArray(Array, Found->decimalsEnd);
  }
  out.put('[');
  bool First = true;
  for (const json::Value &Element : Array) {
    if (!First)
      out.put(',');
    First = false;
    writeChild(Element);
  }
  out.put(']');
}

void CanonicalJsonWriter::writeRecordedArray(
    const json::Array &Array,
    const qxlower::detail::NumberDecimal *DecimalsEnd) {
  out.put('[');
  bool First = true;
  for (const json::Value &Element : Array) {
    if (!First)
      out.put(',');
    First = false;
    if (Element.kind() != json::Value::Number) {
      writeValue(Element);
      continue;
    }
    const qxlower::detail::NumberDecimal &Decimal = *--DecimalsEnd;
    out.writeBounded<qxlower::detail::NumberScratchSize>([&](char *Text) {
      return qxlower::detail::writeNumberDecimal(Decimal, Text);
    });
  }
  out.put(']');
}

void CanonicalJsonWriter::writeObject(const json::Object &Object) {
  if (Object.empty()) {
    out.write("{}", 2);
    return;
  }
  auto Found = objects.find(&Object);
  assert(Found != objects.end() && "an object written but not measured");
  ArrayRef<MemberEntry> Entries = members.slice(Found->second, Object.size());
  // Sorted by name, a large object's members are scattered over its table
  // and their names over the heap: each member's bucket is fetched eight
  // members ahead, and its name four ahead, once its bucket is in the cache.
  bool Prefetch = Entries.size() >= MinPrefetchedMembers;
  out.put('{');
  for (size_t Place = 0, Count = Entries.size(); Place != Count; ++Place) {
    if (Prefetch && Place + 8 < Count)
      prefetch(&Entries[Place + 8].member());
    if (Prefetch && Place + 4 < Count)
      prefetch(Entries[Place + 4].name().data());
    const MemberEntry &Entry = Entries[Place];
    if (Entry.plainName()) {
      out.writeMemberName(Place != 0, Entry.name());
    } else {
      if (Place != 0)
        out.put(',');
      writeValidCanonicalString(Entry.name(), out);
      out.put(':');
    }
    writeChild(Entry.member().second);
  }
  out.put('}');
}

Expected<std::string>
qxlower::canonicalizeJson(const json::Value &Root,
                          const CanonicalJsonLimits &Limits) {
  CanonicalJsonMeasurer Measurer(Limits, Root);
  if (Error Err = Measurer.run())
    return Err;
  if (injectCanonicalEmissionFailure)
    return makeBindingError(fault::InjectedFailure);

  std::string Text;
  ExactOutput Out(Text, Measurer.measuredBytes());
  CanonicalJsonWriter Writer(Out, Measurer.recordedArrays(),
                             Measurer.recordedObjects(),
                             Measurer.recordedMembers());
  Writer.writeValue(Root);
  Out.finish();
  return Text;
}

void qxlower::setCanonicalEmissionFailureInjection(bool Enabled) {
  injectCanonicalEmissionFailure = Enabled;
}
