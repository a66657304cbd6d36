//===- canonical_json/core/MemberOrder.h - Member order ---------*- C++ -*-===//
//
/// \file
/// The order of an object's members by the UTF-16 code units of their
/// names, fast: each member is sorted by a 64-bit key made of its name's
/// first eight bytes, and only members whose keys tie are compared by name.
///
///   - memberOrderPrefix: the key of a name;
///   - memberNameBefore: two names compared, inline where their first
///     bytes tell;
///   - sortMembersByName: insertion sort up to 16 members, std::sort up to
///     256, and above that buckets by one byte of the keys, each sorted;
///   - sortNameIndices, distinctSortedNames: an object's names, given as
///     indices, sorted and checked for a repeat;
///   - MemberShapes: the orders of the last few objects, kept for the next
///     of the same shape;
///   - orderMemberNames: an object's names put in order and checked, with
///     or without those shortcuts, for the strict reader and the builder.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CORE_MEMBERORDER_H
#define QXLOWER_CANONICAL_JSON_CORE_MEMBERORDER_H

#include "canonical_json/CanonicalString.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Compiler.h"
#include "llvm/Support/Endian.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace qxlower {
namespace detail {

/// \p Prefix with its lead bytes of 0xEE and up moved so that byte order is
/// UTF-16 order: the leads of U+10000 and up (0xF0-0xF4, written as
/// surrogate pairs) before those of U+E000-U+FFFF (0xEE, 0xEF).
inline uint64_t remapHighLeads(uint64_t Prefix) {
  uint64_t Remapped = 0;
  for (int Shift = 56; Shift >= 0; Shift -= 8) {
    uint64_t Byte = (Prefix >> Shift) & 0xFF;
    if (Byte >= 0xF0)
      Byte -= 2; // 0xF0-0xF4 to 0xEE-0xF2
    else if (Byte >= 0xEE)
      Byte += 5; // 0xEE, 0xEF to 0xF3, 0xF4
    Remapped |= Byte << Shift;
  }
  return Remapped;
}

/// The sort key of the valid UTF-8 member name \p Name: its first eight
/// bytes, big-endian, zero-padded, lead bytes from 0xEE remapped. Where two
/// names' keys differ, they order the names as their UTF-16 code units do
/// (equal bytes before a mismatch end on one character boundary in both, so
/// the first differing bytes are leads or continuation bytes alike); where
/// they tie, the names must be compared.
inline uint64_t memberOrderPrefix(llvm::StringRef Name) {
  using namespace llvm::support::endian;
  const char *Data = Name.data();
  size_t Size = Name.size();
  uint64_t Prefix;
  if (Size >= 8) {
    Prefix = read64be(Data);
  } else if (Size >= 4) {
    // Two pieces that may overlap, the second shifted to its place.
    Prefix = uint64_t(read32be(Data)) << 32 |
             uint64_t(read32be(Data + Size - 4)) << (64 - 8 * Size);
  } else if (Size != 0) {
    // One to three bytes: the first, the middle and the last cover them.
    const auto *Bytes = reinterpret_cast<const unsigned char *>(Data);
    Prefix = uint64_t(Bytes[0]) << 56 |
             uint64_t(Bytes[Size / 2]) << (56 - 8 * (Size / 2)) |
             uint64_t(Bytes[Size - 1]) << (64 - 8 * Size);
  } else {
    Prefix = 0;
  }
  if (LLVM_UNLIKELY(Prefix & 0x8080808080808080))
    return remapHighLeads(Prefix);
  return Prefix;
}

/// Whether the member name \p LHS is before \p RHS in UTF-16 order, as
/// compareMemberNameBytes tells, with no call where their first bytes
/// differ and are both below 0xEE, where byte order is UTF-16 order: the
/// names of most objects differ there.
inline bool memberNameBefore(llvm::StringRef LHS, llvm::StringRef RHS) {
  if (!LHS.empty() && !RHS.empty()) {
    unsigned char Left = LHS[0], Right = RHS[0];
    if (Left != Right && Left < 0xEE && Right < 0xEE)
      return Left < Right;
  }
  return compareMemberNameBytes(LHS, RHS);
}

/// Sorts the few \p Entries by \p Before: few comparisons, and none more
/// for entries already in order.
template <typename Entry, typename Order>
void insertionSort(llvm::MutableArrayRef<Entry> Entries, Order Before) {
  for (size_t I = 1; I < Entries.size(); ++I) {
    Entry Moving = Entries[I];
    size_t J = I;
    for (; J != 0 && Before(Moving, Entries[J - 1]); --J)
      Entries[J] = Entries[J - 1];
    Entries[J] = Moving;
  }
}

/// Sorts \p Entries, anything with a `uint64_t prefix` made by
/// memberOrderPrefix, by the UTF-16 code units of their names, which
/// \p NameOf gives; the names must be distinct. Objects of more than 256
/// members are first spread into buckets by one byte of the key, through
/// \p Scratch.
template <typename Entry, typename NameFn>
void sortMembersByName(llvm::MutableArrayRef<Entry> Entries,
                       llvm::SmallVectorImpl<Entry> &Scratch, NameFn NameOf) {
  auto Before = [&](const Entry &LHS, const Entry &RHS) {
    if (LHS.prefix != RHS.prefix)
      return LHS.prefix < RHS.prefix;
    return compareMemberNameBytes(NameOf(LHS), NameOf(RHS));
  };
  size_t Count = Entries.size();
  if (Count == 2) {
    // The most common small object, with no call.
    if (Before(Entries[1], Entries[0]))
      std::swap(Entries[0], Entries[1]);
    return;
  }
  if (Count <= 16) {
    insertionSort(Entries, Before);
    return;
  }
  if (Count <= 256) {
    std::sort(Entries.begin(), Entries.end(), Before);
    return;
  }
  // Larger objects: one counting pass on the most significant key byte in
  // which the entries differ spreads them into buckets, each then sorted
  // by key and name. Random names spread into many small buckets.
  uint64_t Differing = 0;
  for (const Entry &Item : Entries)
    Differing |= Item.prefix ^ Entries[0].prefix;
  if (Differing == 0) {
    std::sort(Entries.begin(), Entries.end(), Before);
    return;
  }
  unsigned Shift = 56;
  while (!((Differing >> Shift) & 0xFF))
    Shift -= 8;
  uint32_t Starts[257] = {};
  for (const Entry &Item : Entries)
    ++Starts[((Item.prefix >> Shift) & 0xFF) + 1];
  for (unsigned Digit = 1; Digit <= 256; ++Digit)
    Starts[Digit] += Starts[Digit - 1];
  Scratch.resize_for_overwrite(Count);
  uint32_t Next[256];
  std::copy(Starts, Starts + 256, Next);
  for (const Entry &Item : Entries)
    Scratch[Next[(Item.prefix >> Shift) & 0xFF]++] = Item;
  std::copy(Scratch.begin(), Scratch.end(), Entries.begin());
  for (unsigned Digit = 0; Digit < 256; ++Digit) {
    uint32_t First = Starts[Digit], Last = Starts[Digit + 1];
    if (Last - First < 2)
      continue;
    if (Last - First <= 16)
      insertionSort(Entries.slice(First, Last - First), Before);
    else
      std::sort(Entries.begin() + First, Entries.begin() + Last, Before);
  }
}

/// Sorts the few names at \p Names by insertion, as long as that moves no
/// more than a few names for each: a large object is mostly written in
/// order by its encoder, by bytes or by a rule of its own, with a few names
/// out of place. The names before \p Start are known to be in order.
/// Returns false, the names in some order, when there are too many out of
/// place. \p Less orders two names' indices.
template <typename Order>
bool sortFewOutOfOrder(uint32_t *Names, size_t Count, Order Less,
                       size_t Start = 1) {
  size_t MovesLeft = 4 * Count;
  for (size_t I = std::max<size_t>(Start, 1); I < Count; ++I) {
    uint32_t Name = Names[I];
    size_t J = I;
    for (; J != 0 && Less(Name, Names[J - 1]); --J) {
      if (MovesLeft-- == 0) {
        Names[J] = Name;
        return false;
      }
      Names[J] = Names[J - 1];
    }
    Names[J] = Name;
  }
  return true;
}

/// Orders two member names' indices, whose names \p NameOf gives, by
/// UTF-16 code units. Names of eight bytes or more are first compared by
/// their keys, which take a few instructions each; only where those tie,
/// and for shorter names, byte by byte.
template <typename NameFn> auto nameIndexLess(NameFn NameOf) {
  return [NameOf](uint32_t LHS, uint32_t RHS) {
    llvm::StringRef Left = NameOf(LHS), Right = NameOf(RHS);
    if (Left.size() >= 8 && Right.size() >= 8) {
      uint64_t LeftKey = memberOrderPrefix(Left);
      uint64_t RightKey = memberOrderPrefix(Right);
      if (LeftKey != RightKey)
        return LeftKey < RightKey;
    }
    return compareMemberNameBytes(Left, Right);
  };
}

/// Sorts the \p Count member names at \p Names, indices whose names
/// \p NameOf gives, by UTF-16 code units. Small objects sort keyed entries
/// on the stack; larger ones sort the indices in place, so that sorting
/// takes no memory a member.
template <typename NameFn>
void sortNameIndices(uint32_t *Names, size_t Count, NameFn NameOf) {
  constexpr size_t Small = 64;
  if (Count > Small) {
    auto Less = nameIndexLess(NameOf);
    if (!sortFewOutOfOrder(Names, Count, Less))
      std::sort(Names, Names + Count, Less);
    return;
  }
  struct PrefixedName {
    uint64_t prefix;
    uint32_t index;
  };
  PrefixedName Entries[Small];
  for (size_t I = 0; I < Count; ++I)
    Entries[I] = {memberOrderPrefix(NameOf(Names[I])), Names[I]};
  llvm::SmallVector<PrefixedName, 0> Unused; // for the buckets of larger ones
  sortMembersByName(
      llvm::MutableArrayRef<PrefixedName>(Entries, Count), Unused,
      [&](const PrefixedName &Entry) { return NameOf(Entry.index); });
  for (size_t I = 0; I < Count; ++I)
    Names[I] = Entries[I].index;
}

/// Whether no two of the \p Count sorted names at \p Names are the same.
template <typename NameFn>
bool distinctSortedNames(const uint32_t *Names, size_t Count, NameFn NameOf) {
  for (size_t I = 1; I < Count; ++I)
    if (NameOf(Names[I - 1]) == NameOf(Names[I]))
      return false;
  return true;
}

} // namespace detail

/// MemberShapes: the order by name of the last few small objects that were
/// sorted, kept under their names in text order, from object to object and
/// from value to value. The objects of an array of records, and the records
/// of JSON Lines, mostly repeat a few shapes: an object of the same names
/// in the same order as a shape kept takes its order without sorting.
///
/// A cache for one text, or one call, whose names outlive it may view them
/// where they are rather than copy them (the tree road's, for one tree); a
/// cache kept from text to text copies them.
class MemberShapes {
public:
  /// Objects of at most this many members are kept.
  static constexpr size_t MaxMembers = 64;

  /// A cache that copies the names it keeps, or, unless \p CopiesNames,
  /// views them where they are, so that they must outlive it.
  explicit MemberShapes(bool CopiesNames = true) : copiesNames(CopiesNames) {}

  /// The order by name of the \p Count names that \p NameAt gives by
  /// position in text order, as positions in text order; nullptr unless a
  /// shape kept has exactly these names in this order.
  template <typename NameFn> const uint8_t *find(size_t Count, NameFn NameAt) {
    // From the shape found last: records mostly repeat it.
    for (size_t Tried = 0; Tried < KeptShapes; ++Tried) {
      size_t Index = (found + Tried) % KeptShapes;
      const Shape &Kept = shapes[Index];
      if (Kept.count == Count && sameNames(Kept, NameAt)) {
        found = Index;
        return Kept.order;
      }
    }
    return nullptr;
  }

  /// Keeps \p Order, positions in text order sorted by name, for the
  /// \p Count distinct names that \p NameAt gives, in place of the oldest
  /// shape. A shape found is known to hold no name twice.
  template <typename NameFn>
  void keep(size_t Count, NameFn NameAt, const uint8_t *Order) {
    Shape &Kept = shapes[next];
    next = (next + 1) % KeptShapes;
    Kept.count = uint32_t(Count);
    Kept.names.clear();
    if (copiesNames) {
      // Room for all the names first, so that none moves once copied.
      size_t Bytes = 0;
      for (size_t I = 0; I < Count; ++I)
        Bytes += NameAt(I).size();
      Kept.names.reserve(Bytes);
    }
    for (size_t I = 0; I < Count; ++I) {
      llvm::StringRef Name = NameAt(I);
      Kept.sizes[I] = Name.size();
      Kept.starts[I] = Name.data();
      if (copiesNames) {
        Kept.starts[I] = Kept.names.data() + Kept.names.size();
        Kept.names.append(Name.data(), Name.size());
      }
      Kept.order[I] = Order[I];
    }
  }

private:
  static constexpr size_t KeptShapes = 8;

  struct Shape {
    /// No shape: no object has no members and is sorted.
    uint32_t count = 0;
    /// The names in text order: where each starts (in names, if copied),
    /// and its size.
    std::string names;
    const char *starts[MaxMembers];
    uint64_t sizes[MaxMembers];
    uint8_t order[MaxMembers];
  };

  /// Whether the \p Size bytes at \p LHS and \p RHS are the same. Names
  /// are short: up to 16 bytes, two overlapping words beat a call of
  /// memcmp.
  static bool sameBytes(const char *LHS, const char *RHS, size_t Size) {
    using namespace llvm::support::endian;
    if (Size >= 8) {
      if (Size > 16)
        return std::memcmp(LHS, RHS, Size) == 0;
      return read64le(LHS) == read64le(RHS) &&
             read64le(LHS + Size - 8) == read64le(RHS + Size - 8);
    }
    if (Size >= 4)
      return read32le(LHS) == read32le(RHS) &&
             read32le(LHS + Size - 4) == read32le(RHS + Size - 4);
    for (size_t Byte = 0; Byte < Size; ++Byte)
      if (LHS[Byte] != RHS[Byte])
        return false;
    return true;
  }

  /// Whether \p NameAt gives the names of \p Kept, which has as many.
  template <typename NameFn>
  static bool sameNames(const Shape &Kept, NameFn NameAt) {
    for (size_t I = 0; I < Kept.count; ++I) {
      llvm::StringRef Name = NameAt(I);
      if (Name.size() != Kept.sizes[I])
        return false;
      const char *Names = Kept.starts[I];
      // The same bytes, as the names of a tree's objects often are; else
      // compared.
      if (Name.data() != Names && !sameBytes(Name.data(), Names, Name.size()))
        return false;
    }
    return true;
  }

  Shape shapes[KeptShapes];
  bool copiesNames;
  /// The shape to replace next, and the one found last.
  size_t next = 0;
  size_t found = 0;
};

namespace detail {

/// How orderMemberNames found an object's names.
enum class NameOrder : uint8_t {
  /// Already in order, each before the next: distinct, and left as they are.
  InOrder,
  /// Sorted now, and distinct.
  Sorted,
  /// Sorted now, and some name is there twice.
  Repeated,
};

/// Puts the \p Count names at \p Names of an object too large for the
/// shapes kept in order, the first \p InOrder of them known to be: by
/// insertion from there, as long as few are out of place. Out of line: the
/// small objects' road stays short.
template <typename NameFn>
LLVM_ATTRIBUTE_NOINLINE NameOrder orderLargeObject(uint32_t *Names,
                                                   size_t Count, NameFn NameOf,
                                                   size_t InOrder) {
  auto Less = nameIndexLess(NameOf);
  if (!sortFewOutOfOrder(Names, Count, Less, InOrder))
    std::sort(Names, Names + Count, Less);
  return distinctSortedNames(Names, Count, NameOf) ? NameOrder::Sorted
                                                   : NameOrder::Repeated;
}

/// Puts the \p Count member names at \p Names of one object, indices in
/// increasing order (the order of the object's text or calls) whose names
/// \p NameOf gives, in UTF-16 order, and tells whether a name repeats. With
/// \p Shapes, names already in order are left as they are, and an object
/// of a shape kept there takes its order; without, every object is sorted
/// and searched for a repeat: the reference the shortcuts are checked
/// against. The strict reader and CanonicalJsonBuilder both order their
/// objects here.
template <typename NameFn>
LLVM_ATTRIBUTE_ALWAYS_INLINE NameOrder orderMemberNames(uint32_t *Names,
                                                        size_t Count,
                                                        NameFn NameOf,
                                                        MemberShapes *Shapes) {
  // The names before InOrder are each before the next.
  size_t InOrder = 1;
  if (Shapes) {
    while (InOrder < Count &&
           memberNameBefore(NameOf(Names[InOrder - 1]), NameOf(Names[InOrder])))
      ++InOrder;
    if (InOrder >= Count)
      return NameOrder::InOrder;
  }
  if (!Shapes) {
    sortNameIndices(Names, Count, NameOf);
    return distinctSortedNames(Names, Count, NameOf) ? NameOrder::Sorted
                                                     : NameOrder::Repeated;
  }
  if (Count > MemberShapes::MaxMembers)
    return orderLargeObject(Names, Count, NameOf, InOrder);
  uint32_t TextOrder[MemberShapes::MaxMembers];
  std::copy(Names, Names + Count, TextOrder);
  auto NameAt = [&](size_t I) { return NameOf(TextOrder[I]); };
  if (const uint8_t *Order = Shapes->find(Count, NameAt)) {
    for (size_t I = 0; I < Count; ++I)
      Names[I] = TextOrder[Order[I]];
    return NameOrder::Sorted;
  }
  sortNameIndices(Names, Count, NameOf);
  if (!distinctSortedNames(Names, Count, NameOf))
    return NameOrder::Repeated;
  // Text order is index order: each sorted name's position is found by
  // bisection.
  uint8_t Order[MemberShapes::MaxMembers];
  for (size_t I = 0; I < Count; ++I)
    Order[I] = uint8_t(
        std::lower_bound(TextOrder, TextOrder + Count, Names[I]) - TextOrder);
  Shapes->keep(Count, NameAt, Order);
  return NameOrder::Sorted;
}
} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_MEMBERORDER_H
