//===- tests/canonical_json/Utf16TextTest.cpp -----------------------------===//
//
// UTF-16 to UTF-8 and back, by the block code and by the scalar code,
// against LLVM's own conversions: texts of 0 to 70 characters of every
// width, a four-byte character at every place (across every block's end),
// and lone surrogates at every place, written as their own three bytes;
// Latin-1 to UTF-8 with a byte from 0x80 at every place.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/core/Utf16Text.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/ConvertUTF.h"

#include "gtest/gtest.h"

#include <cstring>
#include <string>
#include <vector>

using namespace qxlower::detail;

namespace {

const TranscodePath Paths[] = {TranscodePath::Blocks, TranscodePath::MidBlocks,
                               TranscodePath::NarrowBlocks,
                               TranscodePath::Scalar};

/// One character of each UTF-8 width, a few of each (ends of ranges among
/// them); the last ones are pairs, whose high units end in each two bits.
const char32_t Characters[] = {
    U'a',      U'\x7F',   U'"',       U'\xE9',    U'\xFF',     U'\x100',
    U'\x3A9',  U'\x7FF',  U'\x800',   U'\x30A2',  U'\xD7FF',   U'\xE000',
    U'\xFFFD', U'\xFFFF', U'\x10000', U'\x1F308', U'\x10FFFF', U'\x1F601'};
constexpr unsigned OneByte = 3, TwoByte = 8, ThreeByte = 14;

void appendUnits(std::u16string &Units, char32_t Code) {
  if (Code < 0x10000) {
    Units += char16_t(Code);
    return;
  }
  Code -= 0x10000;
  Units += char16_t(0xD800 + (Code >> 10));
  Units += char16_t(0xDC00 + (Code & 0x3FF));
}

std::string llvmUtf8(const std::u16string &Units) {
  std::string Out;
  EXPECT_TRUE(llvm::convertUTF16ToUTF8String(
      llvm::ArrayRef<llvm::UTF16>(
          reinterpret_cast<const llvm::UTF16 *>(Units.data()), Units.size()),
      Out));
  return Out;
}

std::string toUtf8(const std::u16string &Units, TranscodePath Path,
                   bool &Lone) {
  std::vector<char> Out(Units.size() * 3 + 1);
  size_t Size = utf16ToUtf8(Units.data(), Units.size(), Out.data(), Lone, Path);
  return std::string(Out.data(), Size);
}

/// Every conversion of the valid \p Units, on both paths.
void checkValid(const std::u16string &Units) {
  std::string Expected = llvmUtf8(Units);
  bool Latin1 = true;
  for (char16_t Unit : Units)
    Latin1 = Latin1 && Unit <= 0xFF;
  for (TranscodePath Path : Paths) {
    SCOPED_TRACE(testing::Message() << "path " << int(Path));
    bool Lone = false;
    EXPECT_EQ(toUtf8(Units, Path, Lone), Expected);
    EXPECT_FALSE(Lone);
    Utf16Size Size = measureUtf16(Expected.data(), Expected.size(), Path);
    EXPECT_EQ(Size.units, Units.size());
    EXPECT_EQ(Size.latin1, Latin1);
    EXPECT_EQ(isLatin1Text(Expected.data(), Expected.size(), Path), Latin1);
    size_t Ascii = 0;
    while (Ascii != Expected.size() &&
           static_cast<unsigned char>(Expected[Ascii]) < 0x80)
      ++Ascii;
    EXPECT_EQ(asciiPrefixLength(Expected.data(), Expected.size(), Path), Ascii);
    std::u16string Back(Units.size(), u'\0');
    EXPECT_EQ(utf8ToUtf16(Expected.data(), Expected.size(), &Back[0],
                          Back.size(), Path),
              Units.size());
    EXPECT_EQ(Back, Units);
    if (!Latin1)
      continue;
    std::string Narrow(Units.size(), '\0');
    EXPECT_EQ(utf8ToLatin1(Expected.data(), Expected.size(), &Narrow[0],
                           Narrow.size(), Path),
              Units.size());
    for (size_t I = 0; I != Units.size(); ++I)
      EXPECT_EQ(static_cast<unsigned char>(Narrow[I]), Units[I]) << I;
  }
}

TEST(Utf16TextTest, TextsOfEveryWidthAndLength) {
  // Runs of one width, of the widths up to each, and of all of them.
  const std::pair<unsigned, unsigned> Ranges[] = {
      {0, OneByte},    {OneByte, TwoByte}, {TwoByte, ThreeByte},
      {ThreeByte, 18}, {0, TwoByte},       {0, ThreeByte},
      {0, 18}};
  for (unsigned Length = 0; Length <= 140; ++Length) {
    for (auto [From, To] : Ranges) {
      std::u16string Units;
      for (unsigned I = 0; I != Length; ++I)
        appendUnits(Units, Characters[From + (I * 7 + Length) % (To - From)]);
      SCOPED_TRACE(testing::Message()
                   << Length << " characters of " << From << " to " << To);
      checkValid(Units);
    }
  }
}

TEST(Utf16TextTest, Latin1ToUtf8AtEveryPlace) {
  // ASCII with one wide byte at every place, and texts of alternating
  // runs, of every length across two blocks.
  const unsigned char WideBytes[] = {0x80, 0xBF, 0xC0, 0xE9, 0xFF};
  for (unsigned Length = 0; Length <= 40; ++Length) {
    for (unsigned Place = 0; Place <= Length; ++Place) {
      for (unsigned Run : {0u, 1u, 3u, 7u}) {
        std::string Latin1;
        for (unsigned I = 0; I != Length; ++I) {
          bool Wide = I == Place || (Run && (I / Run) % 2);
          Latin1 +=
              Wide ? char(WideBytes[(I + Length) % 5]) : char('a' + I % 26);
        }
        std::u16string Units;
        for (char Byte : Latin1)
          Units += char16_t(static_cast<unsigned char>(Byte));
        std::string Expected = llvmUtf8(Units);
        for (TranscodePath Path : Paths) {
          SCOPED_TRACE(testing::Message()
                       << "path " << int(Path) << ", " << Length
                       << " bytes, wide at " << Place << ", runs of " << Run);
          std::string Out(2 * Latin1.size(), '\0');
          Out.resize(latin1ToUtf8(Latin1.data(), Latin1.size(), &Out[0], Path));
          EXPECT_EQ(Out, Expected);
        }
      }
    }
  }
}

TEST(Utf16TextTest, FourByteCharacterAtEveryPlace) {
  // After 64 ASCII units too: UTF-16 of fewer than 64 units is encoded by
  // the scalar code alone.
  for (unsigned Length = 1; Length <= 70; ++Length) {
    for (unsigned Place = 0; Place != Length; ++Place) {
      for (unsigned Filler : {0u, OneByte, 5u, TwoByte}) {
        std::u16string Units(Length % 2 ? 0 : 64, u'-');
        for (unsigned I = 0; I != Length; ++I)
          appendUnits(Units, I == Place ? Characters[ThreeByte + Place % 4]
                                        : Characters[Filler + (I % 2)]);
        SCOPED_TRACE(testing::Message() << "a pair at " << Place << " of "
                                        << Length << ", filler " << Filler);
        checkValid(Units);
      }
    }
  }
}

TEST(Utf16TextTest, PairsTakeTheHighUnitsLowestBits) {
  // A pair's third byte holds the high unit's two lowest bits: pairs whose
  // low unit ends in other bits, twice at every place of a text whose
  // widths change at every character (across the blocks' ends).
  const char32_t Pairs[] = {U'\x1F914', U'\x2A6D6', U'\x1F3FB', U'\xE01EF'};
  for (char32_t Pair : Pairs) {
    for (unsigned Place = 0; Place != 100; ++Place) {
      std::u16string Units;
      for (unsigned I = 0; I != 100; ++I)
        appendUnits(Units, I == Place || I == Place + 37
                               ? Pair
                               : Characters[I % ThreeByte]);
      SCOPED_TRACE(testing::Message() << std::hex << unsigned(Pair) << std::dec
                                      << " at " << Place);
      checkValid(Units);
    }
  }
}

TEST(Utf16TextTest, LoneSurrogatesKeepTheirOwnBytes) {
  // A lone surrogate among characters of each width, and one before or
  // after a pair, which stays a pair.
  const std::u16string Lones[] = {u"\xD800", u"\xDBFF", u"\xDC00", u"\xDFFF",
                                  u"\xDC00\xD800"};
  for (unsigned Length = 1; Length <= 40; ++Length) {
    for (unsigned Place = 0; Place <= Length; ++Place) {
      for (const std::u16string &Lone : Lones) {
        for (unsigned Filler : {0u, OneByte, TwoByte}) {
          std::u16string Before(Place % 2 ? 0 : 64, u'-'), After;
          for (unsigned I = 0; I != Place; ++I)
            appendUnits(Before, Characters[Filler + (I % 3)]);
          for (unsigned I = Place; I != Length; ++I)
            appendUnits(After, Characters[Filler + (I % 3)]);
          std::string Expected = llvmUtf8(Before);
          for (char16_t Unit : Lone) {
            Expected += char(0xE0 | (Unit >> 12));
            Expected += char(0x80 | ((Unit >> 6) & 0x3F));
            Expected += char(0x80 | (Unit & 0x3F));
          }
          Expected += llvmUtf8(After);
          SCOPED_TRACE(testing::Message()
                       << "lone " << std::hex << unsigned(Lone[0]) << std::dec
                       << " at " << Place << " of " << Length << ", filler "
                       << Filler);
          for (TranscodePath Path : Paths) {
            bool Found = false;
            EXPECT_EQ(toUtf8(Before + Lone + After, Path, Found), Expected);
            EXPECT_TRUE(Found);
          }
        }
      }
    }
  }
  // High, high, low: the first is lone, the others a pair; a high one last.
  for (TranscodePath Path : Paths) {
    bool Found = false;
    EXPECT_EQ(toUtf8(u"\xD83C\xD83C\xDF08", Path, Found),
              "\xED\xA0\xBC\xF0\x9F\x8C\x88");
    EXPECT_TRUE(Found);
    Found = false;
    EXPECT_EQ(toUtf8(std::u16string(20, u'x') + u'\xD83C', Path, Found),
              std::string(20, 'x') + "\xED\xA0\xBC");
    EXPECT_TRUE(Found);
  }
}

TEST(Utf16TextTest, DecodingStaysInItsRoom) {
  std::u16string Units;
  for (unsigned I = 0; I != 64; ++I)
    appendUnits(Units, Characters[I % 18]);
  std::string Utf8 = llvmUtf8(Units);
  for (TranscodePath Path : Paths) {
    for (size_t Room = 0; Room <= Units.size(); ++Room) {
      std::u16string Out(Units.size() + 16, u'#');
      size_t Written =
          utf8ToUtf16(Utf8.data(), Utf8.size(), &Out[0], Room, Path);
      EXPECT_LE(Written, Room);
      EXPECT_EQ(Out.substr(Room),
                std::u16string(Units.size() + 16 - Room, u'#'))
          << Room;
      EXPECT_EQ(Out.substr(0, Written), Units.substr(0, Written)) << Room;
    }
  }
}

} // namespace
