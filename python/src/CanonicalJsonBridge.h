//===- python/src/CanonicalJsonBridge.h - The library, plainly --*- C++ -*-===//
//
/// \file
/// The library as the Python module sees it: its three roads behind types
/// that hold only standard C++ (std::string_view, std::string, integers),
/// so that the module's file, compiled with the RTTI that pybind11 needs,
/// never includes an LLVM header. This file's implementation is compiled
/// as the library is, without RTTI where LLVM has none.
///
///   - Settings: the seven limits and the reader's options of one call;
///   - Fault: a refusal, as its kind's name, its message and, for text, its
///     position;
///   - TextCanonicalizer: JSON text to canonical text, and the check;
///   - ValueBuilder: a value fed piece by piece to canonical text;
///   - LinesCanonicalizer: JSON Lines fed block by block.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_PYTHON_CANONICALJSONBRIDGE_H
#define QXLOWER_PYTHON_CANONICALJSONBRIDGE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qxlower {
namespace python {

/// The limits and options of one call; every limit unlimited unless set.
struct Settings {
  uint64_t maxOutputBytes = UINT64_MAX;
  uint64_t maxDepth = UINT64_MAX;
  uint64_t maxStructuralWork = UINT64_MAX;
  uint64_t maxStringBytes = UINT64_MAX;
  uint64_t maxTotalStringBytes = UINT64_MAX;
  uint64_t maxArrayElements = UINT64_MAX;
  uint64_t maxObjectMembers = UINT64_MAX;
  bool allowNegativeZero = false;
  bool safeIntegers = false;

  bool operator==(const Settings &Other) const;
};

/// A refusal of the library.
struct Fault {
  /// The fault's name, such as "duplicate_member_name".
  std::string kind;
  /// The library's message without prefix or position.
  std::string message;
  /// Whether the fault has a place in a text; then offset counts bytes from
  /// 0, line and column (in bytes) from 1.
  bool positioned = false;
  uint64_t offset = 0;
  uint64_t line = 0;
  uint64_t column = 0;
};

/// JSON text to its canonical text, text after text, keeping its room.
class TextCanonicalizer {
public:
  explicit TextCanonicalizer(const Settings &S);
  ~TextCanonicalizer();
  TextCanonicalizer(const TextCanonicalizer &) = delete;
  TextCanonicalizer &operator=(const TextCanonicalizer &) = delete;

  /// The settings this canonicalizer was made with.
  const Settings &settings() const { return settingsValue; }

  /// Canonicalizes \p Text: true with \p Out viewing the canonical text,
  /// valid until the next call; false with \p Refusal filled.
  bool canonicalize(std::string_view Text, std::string_view &Out,
                    Fault &Refusal);

  /// Canonicalizes \p Text in two steps, for a caller that makes room of
  /// the exact size in between (such as a result object, made while a lock
  /// is held that the steps let go): read is true with \p Length the size
  /// of the canonical text, false with \p Refusal filled; then write writes
  /// those Length bytes into \p Room, mapping its pages in one call first
  /// where they are fresh. Text must stay as it is until then, and no other
  /// call may come between the two.
  bool read(std::string_view Text, size_t &Length, Fault &Refusal);
  void write(char *Room);

  /// Whether \p Text is its own canonical text, or that followed by one LF.
  /// A text the reader refuses is not.
  bool isCanonical(std::string_view Text);

private:
  Settings settingsValue;
  struct Impl;
  std::unique_ptr<Impl> impl;
};

/// A value fed piece by piece, in the order of its text. Every call returns
/// false once the value is refused; fault() then tells why.
class ValueBuilder {
public:
  explicit ValueBuilder(const Settings &S);
  ~ValueBuilder();
  ValueBuilder(const ValueBuilder &) = delete;
  ValueBuilder &operator=(const ValueBuilder &) = delete;

  const Settings &settings() const { return settingsValue; }

  bool beginObject();
  bool endObject();
  bool beginArray();
  bool endArray();
  bool memberName(std::string_view Utf8);
  bool memberName(const uint16_t *Utf16, size_t Size);
  bool string(std::string_view Utf8);
  bool string(const uint16_t *Utf16, size_t Size);
  /// A name and a string from the \p Size code points of a str's data, in
  /// units of 1, 2 or 4 bytes: encoded and measured by the library in one
  /// pass. A surrogate code point is refused.
  bool memberNameOfCodePoints(const uint8_t *Points, size_t Size);
  bool memberNameOfCodePoints(const uint16_t *Points, size_t Size);
  bool memberNameOfCodePoints(const uint32_t *Points, size_t Size);
  bool stringOfCodePoints(const uint8_t *Points, size_t Size);
  bool stringOfCodePoints(const uint16_t *Points, size_t Size);
  bool stringOfCodePoints(const uint32_t *Points, size_t Size);
  bool number(double Value);
  bool integer(int64_t Value);
  /// An integer beyond 64 bits, from its decimal digits (with its sign).
  bool integerText(std::string_view Digits);
  bool boolean(bool Value);
  bool null();

  /// Ends the value: true with \p Out viewing its canonical text, valid
  /// until the next call; false when refused.
  bool finish(std::string_view &Out);
  /// The refusal, after a call returned false.
  const Fault &fault() const { return refusal; }
  /// Forgets the value and any refusal, keeping the room.
  void reset();

private:
  bool failed();
  Settings settingsValue;
  Fault refusal;
  struct Impl;
  std::unique_ptr<Impl> impl;
};

/// JSON Lines, block by block: each record's canonical text goes to a
/// handler, in order; the first refused record stops the stream with its
/// fault, positioned in the whole input.
class LinesCanonicalizer {
public:
  /// Takes one record's canonical text, valid during the call; returns
  /// false to stop (the caller's own failure).
  using RecordHandler = bool (*)(void *Context, std::string_view Record);

  explicit LinesCanonicalizer(const Settings &S);
  ~LinesCanonicalizer();
  LinesCanonicalizer(const LinesCanonicalizer &) = delete;
  LinesCanonicalizer &operator=(const LinesCanonicalizer &) = delete;

  /// Takes the next block of the stream. Returns false when a record was
  /// refused (\p Refusal filled) or the handler stopped (Refusal.kind
  /// empty).
  bool feed(std::string_view Block, RecordHandler OnRecord, void *Context,
            Fault &Refusal);
  /// Ends the stream: the last line, if it had no LF.
  bool finish(RecordHandler OnRecord, void *Context, Fault &Refusal);

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

} // namespace python
} // namespace qxlower

#endif // QXLOWER_PYTHON_CANONICALJSONBRIDGE_H
