//===- node/src/ValueTape.h - A JavaScript value's pieces -------*- C++ -*-===//
//
/// \file
/// The tape that lib/walk.js fills while it walks a JavaScript value as
/// JSON.stringify reads it: one operation a piece, in the order of the
/// value's text. Strings and member names are the UTF-16 units of one
/// string, all of them one after another, each taking the length that
/// follows its operation; a long one is instead an element of an array of
/// its own, its operation followed by -1 - its index. Numbers are the
/// entries of a Float64Array, in order. walk.js spells the same operation
/// codes.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_NODE_VALUETAPE_H
#define QXLOWER_NODE_VALUETAPE_H

#include <cstdint>

namespace qxlower {
namespace node {

enum class TapeOp : int32_t {
  Null = 0,
  False = 1,
  True = 2,
  /// The next entry of the numbers.
  Number = 3,
  /// Followed by the string's length in UTF-16 units, or -1 - its index
  /// among the long strings.
  String = 4,
  /// Followed by the name's length in UTF-16 units, or -1 - its index.
  MemberName = 5,
  BeginObject = 6,
  EndObject = 7,
  BeginArray = 8,
  EndArray = 9,
};

} // namespace node
} // namespace qxlower

#endif // QXLOWER_NODE_VALUETAPE_H
