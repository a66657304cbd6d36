//===- canonical_json/text/MemberShapes.h - Orders kept ---------*- C++ -*-===//
//
/// \file
/// MemberShapes: the order by name of the last few small objects that were
/// sorted, kept under their names in text order, from object to object and
/// from text to text. The objects of an array of records, and the records
/// of JSON Lines, mostly repeat a few shapes: an object of the same names
/// in the same order as a shape kept takes its order without sorting. Not
/// installed.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TEXT_MEMBERSHAPES_H
#define QXLOWER_CANONICAL_JSON_TEXT_MEMBERSHAPES_H

#include "llvm/ADT/StringRef.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace qxlower {

class MemberShapes {
public:
  /// Objects of at most this many members are kept.
  static constexpr size_t MaxMembers = 64;

  /// The order by name of the \p Count names that \p NameAt gives by
  /// position in text order, as positions in text order; nullptr unless a
  /// shape kept has exactly these names in this order.
  template <typename NameFn>
  const uint8_t *find(size_t Count, NameFn NameAt) const {
    uint64_t Key = keyOf(Count, NameAt);
    for (const Shape &Kept : shapes) {
      if (Kept.key != Key || Kept.count != Count)
        continue;
      const char *Names = Kept.names.data();
      bool Same = true;
      for (size_t I = 0; Same && I < Count; ++I) {
        llvm::StringRef Name = NameAt(I);
        Same = Name.size() == Kept.sizes[I] &&
               std::memcmp(Names, Name.data(), Name.size()) == 0;
        Names += Name.size();
      }
      if (Same)
        return Kept.order;
    }
    return nullptr;
  }

  /// Keeps \p Order, positions in text order sorted by name, for the
  /// \p Count names that \p NameAt gives, in place of the oldest shape.
  template <typename NameFn>
  void keep(size_t Count, NameFn NameAt, const uint8_t *Order) {
    Shape &Kept = shapes[next];
    next = (next + 1) % KeptShapes;
    Kept.key = keyOf(Count, NameAt);
    Kept.count = uint32_t(Count);
    Kept.names.clear();
    for (size_t I = 0; I < Count; ++I) {
      llvm::StringRef Name = NameAt(I);
      Kept.sizes[I] = Name.size();
      Kept.names.append(Name.data(), Name.size());
      Kept.order[I] = Order[I];
    }
  }

private:
  static constexpr size_t KeptShapes = 8;

  /// A key of the names' sizes and first bytes, which tells most shapes
  /// apart before their names are compared.
  template <typename NameFn> static uint64_t keyOf(size_t Count, NameFn NameAt) {
    uint64_t Key = Count;
    for (size_t I = 0; I < Count; ++I) {
      llvm::StringRef Name = NameAt(I);
      uint64_t First = Name.empty() ? 0 : uint8_t(Name.front()) + 1;
      Key = (Key ^ Name.size() ^ First << 32) * 0x100000001B3;
    }
    return Key;
  }

  struct Shape {
    uint64_t key = 0;
    /// No shape: no object has no members and is sorted.
    uint32_t count = 0;
    /// The names in text order, one after the other, and their sizes.
    std::string names;
    uint64_t sizes[MaxMembers];
    uint8_t order[MaxMembers];
  };
  Shape shapes[KeptShapes];
  size_t next = 0;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_MEMBERSHAPES_H
