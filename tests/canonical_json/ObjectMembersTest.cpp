//===- tests/canonical_json/ObjectMembersTest.cpp -------------------------===//
//
// Pins what forEachObjectMember relies on in LLVM's DenseMap, on the LLVM
// this is built against: the pointer walk visits exactly the members the
// iterator visits, in the same order, with empty buckets and tombstones
// among them.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/tree/ObjectMembers.h"

#include "gtest/gtest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;

namespace {

using Member = json::Object::value_type;

std::vector<const Member *> byIterator(const json::Object &Object) {
  std::vector<const Member *> Members;
  for (const Member &M : Object)
    Members.push_back(&M);
  return Members;
}

std::vector<const Member *> byPointerWalk(const json::Object &Object) {
  std::vector<const Member *> Members;
  cantFail(qxlower::detail::forEachObjectMember(Object, [&](const Member &M) {
    Members.push_back(&M);
    return Error::success();
  }));
  return Members;
}

TEST(ObjectMembersTest, PointerWalkVisitsWhatTheIteratorVisits) {
  struct {
    int members;
    /// Every how many-th member is erased again, leaving a tombstone; 0 for
    /// none.
    int eraseEvery;
    /// Members inserted after the erasures, which may reuse tombstones.
    int insertedAfter;
  } Cases[] = {
      {0, 0, 0},    {1, 0, 0},      {2, 0, 0},     {5, 0, 0},  {48, 0, 0},
      {49, 0, 0},   {1000, 0, 0},   {5, 2, 0},     {64, 3, 0}, {64, 1, 1},
      {1000, 7, 0}, {1000, 2, 300}, {4096, 5, 17}, {3, 1, 0},
  };
  for (const auto &Case : Cases) {
    json::Object Object;
    for (int I = 0; I < Case.members; ++I)
      Object["name_" + std::to_string(I)] = I;
    if (Case.eraseEvery)
      for (int I = 0; I < Case.members; I += Case.eraseEvery)
        Object.erase("name_" + std::to_string(I));
    for (int I = 0; I < Case.insertedAfter; ++I)
      Object["later_" + std::to_string(I)] = I;
    SCOPED_TRACE(testing::Message()
                 << Case.members << " members, every " << Case.eraseEvery
                 << " erased, " << Case.insertedAfter << " inserted");
    std::vector<const Member *> Walked = byPointerWalk(Object);
    EXPECT_EQ(Walked.size(), Object.size());
    EXPECT_EQ(Walked, byIterator(Object));
    // The emitter finds a member's place in table order by its address.
    EXPECT_TRUE(std::is_sorted(Walked.begin(), Walked.end(),
                               std::less<const Member *>()));
  }
}

TEST(ObjectMembersTest, StopsAtTheFirstError) {
  json::Object Object{{"a", 1}, {"b", 2}, {"c", 3}};
  int Visited = 0;
  Error Err = qxlower::detail::forEachObjectMember(Object, [&](const Member &) {
    return ++Visited == 2 ? createStringError(inconvertibleErrorCode(), "stop")
                          : Error::success();
  });
  EXPECT_EQ(toString(std::move(Err)), "stop");
  EXPECT_EQ(Visited, 2);
}

#if LLVM_VERSION_MAJOR >= 14 && LLVM_VERSION_MAJOR <= 19
// The LLVM releases the pointer walk is fenced to.
TEST(ObjectMembersTest, EmptyAndTombstoneKeysAreNoNames) {
  using KeyInfo = DenseMapInfo<StringRef>;
  EXPECT_FALSE(qxlower::detail::isMemberName(KeyInfo::getEmptyKey()));
  EXPECT_FALSE(qxlower::detail::isMemberName(KeyInfo::getTombstoneKey()));
  EXPECT_TRUE(qxlower::detail::isMemberName(""));
  EXPECT_TRUE(qxlower::detail::isMemberName(StringRef()));
}
#endif

} // namespace
