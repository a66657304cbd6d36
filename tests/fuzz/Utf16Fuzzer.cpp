//===- tests/fuzz/Utf16Fuzzer.cpp - Fuzzing the UTF-16 conversions --------===//
//
// On raw bytes, read as UTF-16 units and as UTF-8: every path of each
// conversion (the widest blocks the processor has, the 32-byte and the
// 16-byte blocks, the scalar code) writes the same, and that is what LLVM's
// own conversions write; a lone surrogate is flagged on every path exactly
// when LLVM refuses the units; a short room is never written beyond.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/core/Utf16Text.h"

#include "support/FuzzCheck.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/Support/ConvertUTF.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace llvm;
using namespace qxlower::detail;

static void check(bool Condition, const char *What) {
  qxlower::testsupport::fuzzCheck("UTF-16 fuzzer", Condition, What);
}

static const TranscodePath Paths[] = {
    TranscodePath::Blocks, TranscodePath::MidBlocks,
    TranscodePath::NarrowBlocks, TranscodePath::Scalar};

/// Room past the end of every output, which must stay as it was.
static constexpr size_t Guard = 64;
static constexpr char GuardByte = '\x5A';

static bool guardKept(const char *After) {
  for (size_t I = 0; I != Guard; ++I)
    if (After[I] != GuardByte)
      return false;
  return true;
}

/// The bytes as little-endian UTF-16 units, to UTF-8.
static void checkUnits(const uint8_t *Data, size_t Size) {
  std::vector<char16_t> Units(Size / 2);
  for (size_t I = 0; I != Units.size(); ++I)
    Units[I] = char16_t(Data[2 * I] | Data[2 * I + 1] << 8);
  // LLVM's conversion itself, not convertUTF16ToUTF8String, which takes a
  // first U+FEFF for a byte order mark.
  std::string Expected(3 * Units.size(), '\0');
  const UTF16 *From = reinterpret_cast<const UTF16 *>(Units.data());
  UTF8 *To = reinterpret_cast<UTF8 *>(&Expected[0]);
  bool Valid =
      ConvertUTF16toUTF8(&From, From + Units.size(), &To, To + Expected.size(),
                         strictConversion) == conversionOK;
  Expected.resize(To - reinterpret_cast<UTF8 *>(&Expected[0]));
  for (TranscodePath Path : Paths) {
    std::vector<char> Out(3 * Units.size() + Guard, GuardByte);
    bool Lone = false;
    size_t Written =
        utf16ToUtf8(Units.data(), Units.size(), Out.data(), Lone, Path);
    check(Written <= 3 * Units.size() &&
              guardKept(Out.data() + 3 * Units.size()),
          "UTF-8 written beyond its room");
    check(Lone == !Valid, "a lone surrogate flagged otherwise than LLVM");
    if (Valid)
      check(std::string(Out.data(), Written) == Expected,
            "UTF-8 differs from LLVM's");
  }
}

/// The bytes as UTF-8, to UTF-16 and Latin-1, into full and short rooms;
/// and as Latin-1, to UTF-8.
static void checkBytes(const uint8_t *Data, size_t Size) {
  const char *Bytes = reinterpret_cast<const char *>(Data);
  std::vector<char> Wide(2 * Size + Guard, GuardByte);
  size_t Widened =
      latin1ToUtf8(Bytes, Size, Wide.data(), TranscodePath::Scalar);
  for (TranscodePath Path : Paths) {
    std::vector<char> Out(2 * Size + Guard, GuardByte);
    size_t Written = latin1ToUtf8(Bytes, Size, Out.data(), Path);
    check(Written == Widened && guardKept(Out.data() + 2 * Size) &&
              std::memcmp(Out.data(), Wide.data(), Written) == 0,
          "Latin-1 to UTF-8 differs between paths");
  }

  SmallVector<UTF16, 64> Expected;
  if (!convertUTF8ToUTF16String(StringRef(Bytes, Size), Expected))
    return;
  bool Latin1 = true;
  for (UTF16 Unit : Expected)
    Latin1 = Latin1 && Unit <= 0xFF;
  size_t Ascii = 0;
  while (Ascii != Size && Data[Ascii] < 0x80)
    ++Ascii;
  // A room short of the whole text, from the input's last byte.
  size_t Short = Size ? Data[Size - 1] % (Expected.size() + 1) : 0;
  for (TranscodePath Path : Paths) {
    check(asciiPrefixLength(Bytes, Size, Path) == Ascii,
          "the ASCII prefix differs");
    Utf16Size Measured = measureUtf16(Bytes, Size, Path);
    check(Measured.units == Expected.size() && Measured.latin1 == Latin1,
          "the UTF-16 size differs from LLVM's");
    check(isLatin1Text(Bytes, Size, Path) == Latin1, "Latin-1 told otherwise");
    for (size_t Room : {Expected.size(), Short}) {
      std::vector<char16_t> Out(Room + Guard, char16_t(0x5A5A));
      size_t Written = utf8ToUtf16(Bytes, Size, Out.data(), Room, Path);
      check(Written <= Room, "UTF-16 written beyond its room");
      for (size_t I = Room; I != Room + Guard; ++I)
        check(Out[I] == 0x5A5A, "UTF-16 written beyond its room");
      check(std::memcmp(Out.data(), Expected.data(),
                        Written * sizeof(char16_t)) == 0,
            "UTF-16 differs from LLVM's");
      if (Room == Expected.size())
        check(Written == Room, "UTF-16 cut short");
      if (!Latin1)
        continue;
      std::vector<char> Narrow(Room + Guard, GuardByte);
      size_t Narrowed = utf8ToLatin1(Bytes, Size, Narrow.data(), Room, Path);
      check(Narrowed <= Room && guardKept(Narrow.data() + Room),
            "Latin-1 written beyond its room");
      bool Same = true;
      for (size_t I = 0; I != Narrowed; ++I)
        Same = Same && uint8_t(Narrow[I]) == Expected[I];
      check(Same, "Latin-1 differs from LLVM's UTF-16");
      if (Room == Expected.size())
        check(Narrowed == Room, "Latin-1 cut short");
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  checkUnits(Data, Size);
  checkBytes(Data, Size);
  return 0;
}
