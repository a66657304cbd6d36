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
    for (size_t I = 0; I < Count; ++I) {
      llvm::StringRef Name = NameAt(I);
      Kept.sizes[I] = Name.size();
      Kept.names.append(Name.data(), Name.size());
      Kept.order[I] = Order[I];
    }
  }

private:
  static constexpr size_t KeptShapes = 8;

  struct Shape {
    /// No shape: no object has no members and is sorted.
    uint32_t count = 0;
    /// The names in text order, one after the other, and their sizes.
    std::string names;
    uint64_t sizes[MaxMembers];
    uint8_t order[MaxMembers];
  };

  /// Whether \p NameAt gives the names of \p Kept, which has as many.
  template <typename NameFn>
  static bool sameNames(const Shape &Kept, NameFn NameAt) {
    const char *Names = Kept.names.data();
    for (size_t I = 0; I < Kept.count; ++I) {
      llvm::StringRef Name = NameAt(I);
      if (Name.size() != Kept.sizes[I])
        return false;
      // Names are short: a loop beats a call of memcmp.
      if (Name.size() < 16) {
        for (size_t Byte = 0; Byte < Name.size(); ++Byte)
          if (Names[Byte] != Name[Byte])
            return false;
      } else if (std::memcmp(Names, Name.data(), Name.size()) != 0) {
        return false;
      }
      Names += Name.size();
    }
    return true;
  }

  Shape shapes[KeptShapes];
  /// The shape to replace next, and the one found last.
  size_t next = 0;
  size_t found = 0;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_MEMBERSHAPES_H
