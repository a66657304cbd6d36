//===- canonical_json/core/ExactOutput.h - Measured text --------*- C++ -*-===//
//
/// \file
/// ExactOutput: the canonical text being written straight into a string
/// already sized to the length that was measured for it. The writing passes
/// of canonicalizeJson and of the strict reader's document share it.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CORE_EXACTOUTPUT_H
#define QXLOWER_CANONICAL_JSON_CORE_EXACTOUTPUT_H

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/ErrorHandling.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace qxlower {

/// Copies \p Size bytes from \p Data to \p To. Most texts are short: up to
/// 32 bytes are copied in two fixed-size pieces that may overlap, with no
/// call. An empty text may have no data, and is not read.
inline void copyText(char *To, const char *Data, size_t Size) {
  if (Size > 16 && Size <= 32) {
    std::memcpy(To, Data, 16);
    std::memcpy(To + Size - 16, Data + Size - 16, 16);
  } else if (Size >= 8 && Size <= 16) {
    std::memcpy(To, Data, 8);
    std::memcpy(To + Size - 8, Data + Size - 8, 8);
  } else if (Size >= 4 && Size < 8) {
    std::memcpy(To, Data, 4);
    std::memcpy(To + Size - 4, Data + Size - 4, 4);
  } else if (Size > 32) {
    std::memcpy(To, Data, Size);
  } else if (Size != 0) {
    // One to three bytes: the first, the middle and the last cover them.
    To[0] = Data[0];
    To[Size / 2] = Data[Size / 2];
    To[Size - 1] = Data[Size - 1];
  }
}

/// Writes into \p Text, resized to \p Length, and stops the process if more
/// is written than was measured: every byte was charged before, so an
/// overrun is a fault in the library, never in the input.
class ExactOutput {
public:
  ExactOutput(std::string &Text, uint64_t Length) {
    Text.resize(Length);
    cursor = &Text[0];
    end = cursor + Length;
  }
  /// Writes into the \p Length bytes at \p Room, which the caller owns.
  ExactOutput(char *Room, uint64_t Length) : cursor(Room), end(Room + Length) {}

  void put(char Byte) {
    if (cursor == end)
      overrun();
    *cursor++ = Byte;
  }

  /// The next \p Size bytes of the text, for the caller to fill.
  char *take(size_t Size) {
    if (Size > size_t(end - cursor))
      overrun();
    char *Taken = cursor;
    cursor += Size;
    return Taken;
  }

  /// Writes the \p Size bytes at \p Data.
  void write(const char *Data, size_t Size) {
    copyText(take(Size), Data, Size);
  }

  /// Writes \p Text between quotes.
  void writeQuoted(llvm::StringRef Text) {
    char *To = take(Text.size() + 2);
    To[0] = '"';
    copyText(To + 1, Text.data(), Text.size());
    To[Text.size() + 1] = '"';
  }

  /// Writes a comma where \p Comma is set, then \p Name between quotes and
  /// a colon: the start of a member whose name needs no escape.
  void writeMemberName(bool Comma, llvm::StringRef Name) {
    char *To = take(Comma + Name.size() + 3);
    To[0] = ',';
    To += Comma;
    To[0] = '"';
    copyText(To + 1, Name.data(), Name.size());
    To[Name.size() + 1] = '"';
    To[Name.size() + 2] = ':';
  }

  /// Writes what \p Fill writes: \p Fill takes where to write, may use
  /// \p MaxSize bytes there, and returns the end of what it wrote. Straight
  /// into the text where it has room for \p MaxSize, else through a buffer.
  template <size_t MaxSize, typename Filler> void writeBounded(Filler Fill) {
    if (size_t(end - cursor) >= MaxSize) {
      cursor = Fill(cursor);
      return;
    }
    char Buffer[MaxSize];
    size_t Size = Fill(Buffer) - Buffer;
    // Tells the compiler the bound, which spares the copy its cases for
    // longer texts; only a build with assertions checks it.
    if (Size > MaxSize)
      llvm_unreachable("a filler wrote past its room");
    write(Buffer, Size);
  }

  /// Stops the process unless the whole measured length has been written.
  void finish() const {
    if (cursor != end)
      llvm::report_fatal_error(
          "canonical JSON text shorter than its measured length");
  }

private:
  [[noreturn]] static void overrun() {
    llvm::report_fatal_error(
        "canonical JSON text longer than its measured length");
  }

  char *cursor;
  char *end;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_EXACTOUTPUT_H
