//===- canonical_json/core/MemberOrder.h - Member order ---------*- C++ -*-===//
//
/// \file
/// The order of an object's members by the UTF-16 code units of their
/// names, fast: each member is sorted by a 64-bit key made of its name's
/// first eight bytes, and only members whose keys tie are compared by name.
///
///   - memberOrderPrefix: the key of a name;
///   - sortMembersByName: insertion sort up to 16 members, std::sort up to
///     256, and above that buckets by one byte of the keys, each sorted.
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

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_MEMBERORDER_H
