//===- tests/canonical_json/MemberOrderTest.cpp ---------------------------===//

#include "canonical_json/core/MemberOrder.h"

#include "canonical_json/CanonicalJsonEmitter.h"

#include "llvm/Support/JSON.h"

#include "gtest/gtest.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower;

namespace {

/// The key written out byte by byte: the first eight bytes, big-endian,
/// zero-padded, with the leads of U+10000 and up moved before 0xEE and 0xEF.
uint64_t referencePrefix(StringRef Name) {
  uint64_t Prefix = 0;
  for (size_t I = 0; I < 8; ++I) {
    uint64_t Byte = I < Name.size() ? static_cast<unsigned char>(Name[I]) : 0;
    if (Byte >= 0xF0)
      Byte -= 2;
    else if (Byte >= 0xEE)
      Byte += 5;
    Prefix = Prefix << 8 | Byte;
  }
  return Prefix;
}

TEST(MemberOrderTest, PrefixIsTheFirstEightBytesAtEveryLength) {
  // Every byte distinct, so that a byte read twice or in the wrong place
  // shows; high leads among them.
  const std::string Bytes = "ab\xEE"
                            "cd\xF0"
                            "ef\x7Fghi";
  for (size_t Size = 0; Size <= Bytes.size(); ++Size) {
    StringRef Name = StringRef(Bytes).take_front(Size);
    EXPECT_EQ(qxlower::detail::memberOrderPrefix(Name), referencePrefix(Name))
        << "size " << Size;
  }
  EXPECT_EQ(qxlower::detail::memberOrderPrefix(StringRef()), 0u);
}

TEST(MemberOrderTest, DifferentPrefixesOrderNamesByUtf16) {
  // Names of up to three characters from every UTF-8 length class and from
  // both sides of U+E000 and U+10000, shifted by 0 to 5 leading bytes so
  // that each character meets the eighth byte: where two keys differ, they
  // must order the names as their UTF-16 code units do.
  const char *Characters[] = {"a",
                              "\x7F",
                              "\xC3\xA9",
                              "\xEE\x80\x80",
                              "\xEF\xBF\xBD",
                              "\xF0\x9F\x98\x80",
                              "\xF4\x8F\xBF\xBF"};
  std::vector<std::string> Names;
  for (size_t Pad : {0, 1, 3, 5}) {
    std::vector<std::string> Tails = {""};
    for (size_t Length = 0; Length < 3; ++Length) {
      size_t End = Tails.size();
      for (size_t I = 0; I < End; ++I)
        for (const char *Character : Characters)
          if (Tails[I].size() + std::strlen(Character) <= 12)
            Tails.push_back(Tails[I] + Character);
    }
    for (const std::string &Tail : Tails)
      Names.push_back(std::string(Pad, 'a') + Tail);
  }
  std::vector<Utf16Units> Units;
  std::vector<uint64_t> Prefixes;
  for (const std::string &Name : Names) {
    Units.push_back(cantFail(decodeUtf8ToUtf16(Name)));
    Prefixes.push_back(qxlower::detail::memberOrderPrefix(Name));
  }
  for (size_t L = 0; L < Names.size(); ++L)
    for (size_t R = 0; R < Names.size(); ++R) {
      if (Prefixes[L] == Prefixes[R])
        continue;
      ASSERT_EQ(Prefixes[L] < Prefixes[R],
                compareMemberNames(Units[L], Units[R]))
          << ::testing::PrintToString(Names[L]) << " "
          << ::testing::PrintToString(Names[R]);
    }
}

TEST(MemberOrderTest, NamesInTextOrderAreCheckedByUtf16) {
  // The check of an object's names in text order, on every pair of names
  // that start with the same or different characters from each UTF-8
  // length class and from both sides of U+E000 and U+10000, and the empty
  // name.
  const char *Characters[] = {"",
                              "a",
                              "\x7F",
                              "\xC3\xA9",
                              "\xED\x9F\xBF",
                              "\xEE\x80\x80",
                              "\xEF\xBD\xA1",
                              "\xF0\x9F\x98\x80",
                              "\xF4\x8F\xBF\xBF"};
  std::vector<std::string> Names;
  for (const char *First : Characters)
    for (const char *Second : {"", "a", "\xEF\xBF\xBD", "\xF0\x90\x80\x80"})
      Names.push_back(std::string(First) + Second);
  for (const std::string &Left : Names)
    for (const std::string &Right : Names)
      ASSERT_EQ(qxlower::detail::memberNameBefore(Left, Right),
                compareMemberNames(cantFail(decodeUtf8ToUtf16(Left)),
                                   cantFail(decodeUtf8ToUtf16(Right))))
          << ::testing::PrintToString(Left) << " "
          << ::testing::PrintToString(Right);
}

} // namespace

TEST(MemberOrderTest, BucketsOfTwoInATreeObjectOfMoreThan256Members) {
  // Every first byte from '!' to '~' holds exactly two names, and 'z' a
  // hundred more, so that the large object's buckets by first byte are
  // mostly of two, each pair in the table's order, which is the hash's.
  json::Object Object;
  std::vector<std::string> Names;
  for (char First = '!'; First <= '~'; ++First)
    for (const char *Rest : {"b", "a"})
      Names.push_back(std::string(1, First) + Rest);
  for (int I = 0; I < 100; ++I)
    Names.push_back("z" + std::to_string(1000 + I));
  for (size_t I = 0; I < Names.size(); ++I)
    Object[Names[I]] = int64_t(I);
  ASSERT_GT(Object.size(), 256u);
  std::vector<std::string> Sorted(Object.size());
  size_t Next = 0;
  for (const auto &Member : Object)
    Sorted[Next++] = Member.first.str();
  std::sort(Sorted.begin(), Sorted.end());
  std::string Expected = "{";
  for (const std::string &Name : Sorted) {
    if (Expected.size() > 1)
      Expected += ",";
    Expected += cantFail(canonicalizeJson(json::Value(Name),
                                          CanonicalJsonLimits::unlimited())) +
                ":" + std::to_string(*Object.getInteger(Name));
  }
  Expected += "}";
  EXPECT_EQ(cantFail(canonicalizeJson(json::Value(std::move(Object)),
                                      CanonicalJsonLimits::unlimited())),
            Expected);
}

TEST(MemberOrderTest, AShapeIsFoundOnlyForTheSameNamesCopiedOrViewed) {
  // Names of every length around the word sizes, each changed at each byte:
  // a shape kept for the names is found for equal bytes elsewhere, and for
  // no name that differs anywhere.
  for (bool Copies : {true, false}) {
    for (size_t Size = 0; Size <= 20; ++Size) {
      MemberShapes Shapes(Copies);
      std::string Kept[2] = {std::string(Size, 'k') + "0",
                             std::string(Size, 'k')};
      const uint8_t Order[2] = {1, 0};
      auto KeptAt = [&](size_t I) { return StringRef(Kept[I]); };
      Shapes.keep(2, KeptAt, Order);
      std::string Same[2] = {Kept[0], Kept[1]};
      const uint8_t *Found =
          Shapes.find(2, [&](size_t I) { return StringRef(Same[I]); });
      ASSERT_NE(Found, nullptr) << Size;
      EXPECT_EQ(Found[0], 1);
      EXPECT_EQ(Found[1], 0);
      for (size_t At = 0; At < Size; ++At) {
        std::string Changed[2] = {Kept[0], Kept[1]};
        Changed[1][At] = 'x';
        EXPECT_EQ(
            Shapes.find(2, [&](size_t I) { return StringRef(Changed[I]); }),
            nullptr)
            << Size << " " << At << (Copies ? " copied" : " viewed");
      }
    }
  }
}

TEST(MemberOrderTest, ObjectsOfEverySizeClassAreOrderedByUtf16) {
  // Names that tie on their first eight bytes and differ after them, by
  // characters from both sides of U+E000 and U+10000, short names among
  // them; shuffled into objects of each size class of the sort (insertion,
  // sort by key, indices sorted in place), with and without the shapes
  // kept, against the names' UTF-16 code units sorted.
  const char *Characters[] = {
      "a",   "\xC3\xA9", "\xEE\x80\x80", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80",
      "\x7F"};
  std::vector<std::string> Pool;
  for (const char *Stem : {"", "b", "abcdefgh", "abcdefg\xC3\xA9"})
    for (const char *First : Characters)
      for (const char *Second : Characters)
        Pool.push_back(std::string(Stem) + First + Second);
  std::sort(Pool.begin(), Pool.end());
  Pool.erase(std::unique(Pool.begin(), Pool.end()), Pool.end());
  uint32_t Seed = 12345;
  auto Random = [&] { return (Seed = Seed * 1103515245 + 12345) >> 8; };
  MemberShapes Shapes;
  for (size_t Count : {2, 3, 16, 17, 64, 65, 140}) {
    ASSERT_LE(Count, Pool.size());
    for (int Round = 0; Round < 4; ++Round) {
      std::vector<std::string> Names = Pool;
      for (size_t I = Names.size() - 1; I > 0; --I)
        std::swap(Names[I], Names[Random() % (I + 1)]);
      Names.resize(Count);
      std::vector<std::string> Expected = Names;
      std::sort(Expected.begin(), Expected.end(),
                [](const std::string &L, const std::string &R) {
                  return compareMemberNames(cantFail(decodeUtf8ToUtf16(L)),
                                            cantFail(decodeUtf8ToUtf16(R)));
                });
      for (MemberShapes *Kept : {&Shapes, (MemberShapes *)nullptr}) {
        std::vector<uint32_t> Indices(Count);
        for (uint32_t I = 0; I < Count; ++I)
          Indices[I] = I;
        auto NameOf = [&](uint32_t I) { return StringRef(Names[I]); };
        ASSERT_NE(qxlower::detail::orderMemberNames(Indices.data(), Count,
                                                    NameOf, Kept),
                  qxlower::detail::NameOrder::Repeated);
        for (size_t I = 0; I < Count; ++I)
          ASSERT_EQ(Names[Indices[I]], Expected[I])
              << Count << " names, at " << I << (Kept ? "" : ", no shapes");
      }
    }
  }
}

TEST(MemberOrderTest, LargeObjectsNearlyInOrderAreSortedAndCheckedForRepeats) {
  // Large objects written in order but for one name, late or early, and
  // the same with that name repeating one already there: sorted from the
  // first name out of place, and the repeat found wherever it lands.
  std::vector<std::string> Sorted;
  for (int I = 0; I < 140; ++I)
    Sorted.push_back("name-" + std::to_string(1000 + I));
  MemberShapes Shapes;
  for (size_t Count : {65, 140})
    for (size_t From : {size_t(0), Count / 2, Count - 2})
      for (bool Repeat : {false, true}) {
        // Sorted[0, Count) with the name at From moved to the end; with
        // Repeat, the end holds a copy of a name at From instead.
        std::vector<std::string> Names(Sorted.begin(), Sorted.begin() + Count);
        std::string Moved = Names[From];
        if (!Repeat)
          Names.erase(Names.begin() + From);
        Names.push_back(Moved);
        std::vector<uint32_t> Indices(Names.size());
        for (uint32_t I = 0; I < Indices.size(); ++I)
          Indices[I] = I;
        auto NameOf = [&](uint32_t I) { return StringRef(Names[I]); };
        qxlower::detail::NameOrder Order = qxlower::detail::orderMemberNames(
            Indices.data(), Indices.size(), NameOf, &Shapes);
        SCOPED_TRACE(std::to_string(Count) + " names, from " +
                     std::to_string(From) + (Repeat ? ", repeated" : ""));
        if (Repeat) {
          EXPECT_EQ(Order, qxlower::detail::NameOrder::Repeated);
          continue;
        }
        ASSERT_EQ(Order, qxlower::detail::NameOrder::Sorted);
        for (size_t I = 0; I < Count; ++I)
          ASSERT_EQ(Names[Indices[I]], Sorted[I]) << "at " << I;
      }
}
