//===- canonical_json/tree/ObjectMembers.h - Members ------------*- C++ -*-===//
//
/// \file
/// forEachObjectMember: the members of a json::Object in its iteration
/// order, stepping over the hash table's buckets with a plain pointer.
///
/// json::Object's iterator spends about 16 instructions a bucket: each step
/// makes the table's empty and tombstone keys as json::ObjectKey values,
/// each checked by an out-of-line isUTF8. The walk here relies instead on two
/// facts of LLVM's DenseMap that LLVM does not promise, and that
/// tests/canonical_json/ObjectMembersTest.cpp pins on every LLVM the project
/// builds against:
///
///   - the buckets are one array, iterated from first to last, so the first
///     member's bucket and the buckets after it hold every member;
///   - a bucket without a member holds the empty or the tombstone key of
///     DenseMapInfo<StringRef> (the key info json::Object's table uses),
///     known by its data pointer alone.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TREE_OBJECTMEMBERS_H
#define QXLOWER_CANONICAL_JSON_TREE_OBJECTMEMBERS_H

#include "llvm/ADT/DenseMapInfo.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Config/llvm-config.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/JSON.h"

#include <cstddef>

namespace qxlower {
namespace detail {

#if LLVM_VERSION_MAJOR >= 14 && LLVM_VERSION_MAJOR <= 19

/// Whether \p Name, the key of a bucket of a json::Object's table, is a
/// member's name rather than the empty or the tombstone key.
inline bool isMemberName(llvm::StringRef Name) {
  using KeyInfo = llvm::DenseMapInfo<llvm::StringRef>;
  return Name.data() != KeyInfo::getEmptyKey().data() &&
         Name.data() != KeyInfo::getTombstoneKey().data();
}

/// Calls \p Visit on each member of \p Object in its iteration order, which
/// is the order of the members' addresses, and returns the first error it
/// returns, or success. Steps from the first member's bucket to the last
/// member's, and no further.
template <typename Visitor>
llvm::Error forEachObjectMember(const llvm::json::Object &Object,
                                Visitor Visit) {
  size_t Left = Object.size();
  if (Left == 0)
    return llvm::Error::success();
  for (const llvm::json::Object::value_type *Bucket = &*Object.begin();;
       ++Bucket) {
    if (!isMemberName(Bucket->first))
      continue;
    if (llvm::Error Err = Visit(*Bucket))
      return Err;
    if (--Left == 0)
      return llvm::Error::success();
  }
}

#else

/// Calls \p Visit on each member of \p Object in its iteration order, and
/// returns the first error it returns, or success.
template <typename Visitor>
llvm::Error forEachObjectMember(const llvm::json::Object &Object,
                                Visitor Visit) {
  for (const llvm::json::Object::value_type &Member : Object)
    if (llvm::Error Err = Visit(Member))
      return Err;
  return llvm::Error::success();
}

#endif

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TREE_OBJECTMEMBERS_H
