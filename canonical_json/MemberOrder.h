//===- canonical_json/MemberOrder.h - Sorting member names ------*- C++ -*-===//
//
/// \file
/// The order of an object's members by the UTF-16 code units of their
/// names, fast: each member is sorted by a 64-bit key made of its name's
/// first eight bytes, and only members whose keys tie are compared by name.
///
///   - memberOrderPrefix: the key of a name;
///   - sortMembersByName: insertion sort up to 16 members, std::sort up to
///     256, and above that a radix sort on the keys.
///
/// Internal to the library: not installed.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_MEMBERORDER_H
#define QXLOWER_CANONICAL_JSON_MEMBERORDER_H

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
  uint64_t Prefix;
  if (Name.size() >= 8) {
    Prefix = llvm::support::endian::read64be(Name.data());
  } else {
    Prefix = 0;
    for (size_t I = 0; I < Name.size(); ++I)
      Prefix |= uint64_t(static_cast<unsigned char>(Name[I])) << (56 - 8 * I);
  }
  if (LLVM_UNLIKELY(Prefix & 0x8080808080808080))
    return remapHighLeads(Prefix);
  return Prefix;
}

/// Sorts \p Entries, anything with a `uint64_t prefix` made by
/// memberOrderPrefix, by the UTF-16 code units of their names, which
/// \p NameOf gives; the names must be distinct. Objects of more than 256
/// members are radix-sorted by key, with \p Scratch as the second buffer.
template <typename Entry, typename NameFn>
void sortMembersByName(llvm::MutableArrayRef<Entry> Entries,
                       llvm::SmallVectorImpl<Entry> &Scratch, NameFn NameOf) {
  auto Before = [&](const Entry &LHS, const Entry &RHS) {
    if (LHS.prefix != RHS.prefix)
      return LHS.prefix < RHS.prefix;
    return compareMemberNameBytes(NameOf(LHS), NameOf(RHS));
  };
  size_t Count = Entries.size();
  if (Count <= 16) {
    for (size_t I = 1; I < Count; ++I) {
      Entry Moving = Entries[I];
      size_t J = I;
      for (; J != 0 && Before(Moving, Entries[J - 1]); --J)
        Entries[J] = Entries[J - 1];
      Entries[J] = Moving;
    }
    return;
  }
  if (Count <= 256) {
    std::sort(Entries.begin(), Entries.end(), Before);
    return;
  }
  // Least significant byte first, one pass for each byte of the key in
  // which the entries differ; the counts of all eight bytes in one sweep.
  uint32_t Counts[8][256];
  std::memset(Counts, 0, sizeof(Counts));
  for (const Entry &Item : Entries)
    for (unsigned Byte = 0; Byte < 8; ++Byte)
      ++Counts[Byte][(Item.prefix >> (8 * Byte)) & 0xFF];
  Scratch.resize_for_overwrite(Count);
  Entry *From = Entries.data(), *To = Scratch.data();
  for (unsigned Byte = 0; Byte < 8; ++Byte) {
    uint32_t *Bucket = Counts[Byte];
    if (Bucket[(From[0].prefix >> (8 * Byte)) & 0xFF] == Count)
      continue; // every entry has the same byte here
    uint32_t Start = 0;
    for (unsigned Digit = 0; Digit < 256; ++Digit) {
      uint32_t Size = Bucket[Digit];
      Bucket[Digit] = Start;
      Start += Size;
    }
    for (size_t I = 0; I < Count; ++I)
      To[Bucket[(From[I].prefix >> (8 * Byte)) & 0xFF]++] = From[I];
    std::swap(From, To);
  }
  if (From != Entries.data())
    std::copy(From, From + Count, Entries.data());
  // Entries whose keys tie are ordered by name.
  for (size_t First = 0; First < Count;) {
    size_t Last = First + 1;
    while (Last < Count && Entries[Last].prefix == Entries[First].prefix)
      ++Last;
    if (Last - First > 1)
      std::sort(Entries.begin() + First, Entries.begin() + Last, Before);
    First = Last;
  }
}

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_MEMBERORDER_H
