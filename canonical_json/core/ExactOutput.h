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

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Compiler.h"
#include "llvm/Support/ErrorHandling.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace qxlower {

/// Copies \p Size bytes from \p Data to \p To. Most texts are short: up to
/// 32 bytes are copied in two fixed-size pieces that may overlap, with no
/// call. An empty text may have no data, and is not read.
inline void copyText(char *To, const char *Data, size_t Size) {
  // Names, numbers and short strings first: two tests to each of their
  // sizes.
  if (Size <= 16) {
    if (Size >= 8) {
      std::memcpy(To, Data, 8);
      std::memcpy(To + Size - 8, Data + Size - 8, 8);
    } else if (Size >= 4) {
      std::memcpy(To, Data, 4);
      std::memcpy(To + Size - 4, Data + Size - 4, 4);
    } else if (Size != 0) {
      // One to three bytes: the first, the middle and the last cover them.
      To[0] = Data[0];
      To[Size / 2] = Data[Size / 2];
      To[Size - 1] = Data[Size - 1];
    }
  } else if (Size <= 32) {
    std::memcpy(To, Data, 16);
    std::memcpy(To + Size - 16, Data + Size - 16, 16);
  } else {
    std::memcpy(To, Data, Size);
  }
}

/// Writes into \p Text, resized to \p Length, and stops the process if more
/// is written than was measured: every byte was charged before, so an
/// overrun is a fault in the library, never in the input.
///
/// A follower may be told of the text as it grows (follow()): writes stop
/// at a limit a step ahead, and each time the limit is passed the follower
/// hears how many bytes are written. Without one, the limit is the end, so
/// that following costs nothing where there is no follower.
class ExactOutput {
public:
  ExactOutput(std::string &Text, uint64_t Length) {
    Text.resize(Length);
    start = cursor = &Text[0];
    limit = end = start + Length;
  }
  /// Writes into the \p Length bytes at \p Room, which the caller owns.
  ExactOutput(char *Room, uint64_t Length)
      : start(Room), cursor(Room), limit(Room + Length), end(Room + Length) {}

  /// Tells \p OnWritten how many bytes are written, after about each
  /// \p Step bytes and at the end (finish()); the bytes before that count
  /// are final.
  void follow(llvm::function_ref<void(size_t Written)> OnWritten, size_t Step) {
    follower = OnWritten;
    step = std::max<size_t>(Step, 1);
    limit = cursor + std::min<size_t>(step, end - cursor);
  }

  void put(char Byte) {
    if (cursor == limit)
      reachLimit(1);
    *cursor++ = Byte;
  }

  /// The next \p Size bytes of the text, for the caller to fill.
  char *take(size_t Size) {
    if (Size > size_t(limit - cursor))
      reachLimit(Size);
    char *Taken = cursor;
    cursor += Size;
    return Taken;
  }

  /// The next \p Size bytes of the text, for the caller to fill, when they
  /// end before the follower is next told; else nullptr, and nothing taken.
  char *takeBeforeLimit(size_t Size) {
    if (Size > size_t(limit - cursor))
      return nullptr;
    char *Taken = cursor;
    cursor += Size;
    return Taken;
  }

  /// Where the next byte goes, for a writer that keeps its place in a
  /// register over many writes and hands it back with seek().
  char *position() const { return cursor; }
  /// Where the follower is next told (the end, without one): the bytes
  /// from position() up to it may be written with no further check.
  char *stop() const { return limit; }
  /// Moves on to \p Position, after the caller wrote every byte before it,
  /// between position() and stop().
  void seek(char *Position) { cursor = Position; }

  /// Writes the \p Size bytes at \p Data.
  void write(const char *Data, size_t Size) {
    if (Size > size_t(limit - cursor))
      return writeBeyondLimit(Data, Size);
    copyText(cursor, Data, Size);
    cursor += Size;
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
    if (size_t(limit - cursor) >= MaxSize) {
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
    if (follower)
      follower(cursor - start);
  }

private:
  [[noreturn]] static void overrun() {
    llvm::report_fatal_error(
        "canonical JSON text longer than its measured length");
  }

  /// Passes the limit for the next \p Size bytes, which are written
  /// whole: tells the follower of what is written before them.
  LLVM_ATTRIBUTE_NOINLINE void reachLimit(size_t Size) {
    if (Size > size_t(end - cursor))
      overrun();
    follower(cursor - start);
    limit = cursor + std::min<size_t>(std::max(Size, step), end - cursor);
  }

  /// Writes a text that passes the limit in pieces up to each limit, so
  /// that the follower hears of a long text while it is copied.
  LLVM_ATTRIBUTE_NOINLINE void writeBeyondLimit(const char *Data, size_t Size) {
    if (Size > size_t(end - cursor))
      overrun();
    while (Size > size_t(limit - cursor)) {
      size_t Piece = limit - cursor;
      std::memcpy(cursor, Data, Piece);
      cursor += Piece;
      Data += Piece;
      Size -= Piece;
      follower(cursor - start);
      limit = cursor + std::min<size_t>(step, end - cursor);
    }
    copyText(cursor, Data, Size);
    cursor += Size;
  }

  char *start;
  char *cursor;
  /// Where the next write tells the follower: end, without one.
  char *limit;
  char *end;
  llvm::function_ref<void(size_t)> follower;
  size_t step = 0;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_EXACTOUTPUT_H
