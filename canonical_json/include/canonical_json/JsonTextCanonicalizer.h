//===- canonical_json/JsonTextCanonicalizer.h - Text after text -*- C++ -*-===//
//
/// \file
/// JSON text to its canonical text, through the strict reader
/// (StrictJsonReader.h):
///
///   - canonicalizeJsonText: one text;
///   - JsonTextCanonicalizer: text after text, such as the records of JSON
///     Lines.
///
/// JsonTextCanonicalizer keeps the reader's document and the output's room
/// from text to text, so that a small text costs no allocation once the first
/// has been read. Both take StrictJsonOptions.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_JSONTEXTCANONICALIZER_H
#define QXLOWER_CANONICAL_JSON_JSONTEXTCANONICALIZER_H

#include "canonical_json/CanonicalJsonLimits.h"
#include "canonical_json/StrictJsonOptions.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <memory>
#include <string>

namespace qxlower {

/// Reads \p Text as parseStrictJson does, with \p Options, and returns the
/// canonical text of the value, the bytes canonicalizeJson writes for
/// parseStrictJson's tree, or the same error. Builds no tree: the working
/// memory beyond \p Text and the result is at most 24 bytes a value and member
/// name, plus the decoded bytes of escaped strings and under 3 MiB, whatever
/// the shape of the text; no native stack is used per level, so no depth needs
/// a cap.
llvm::Expected<std::string>
canonicalizeJsonText(llvm::StringRef Text, const CanonicalJsonLimits &Limits,
                     const StrictJsonOptions &Options = {});

/// Canonicalizes text after text under one set of limits and options. Not
/// shared between threads: give each thread its own.
class JsonTextCanonicalizer {
public:
  JsonTextCanonicalizer(const CanonicalJsonLimits &Limits,
                        const StrictJsonOptions &Options = {});
  ~JsonTextCanonicalizer();
  JsonTextCanonicalizer(JsonTextCanonicalizer &&);
  JsonTextCanonicalizer &operator=(JsonTextCanonicalizer &&);

  /// Reads \p Text as canonicalizeJsonText does and returns its canonical
  /// text, which stays valid until the next call; or the same error as
  /// canonicalizeJsonText, a StrictJsonError: the bytes that
  /// canonicalizeJsonText gives under the same limits and options.
  llvm::Expected<llvm::StringRef> canonicalize(llvm::StringRef Text);

  /// As canonicalize(Text), and, where given, tells \p OnWritten of the
  /// canonical text while it is written, which starts once the whole of Text is
  /// read and accepted: OnWritten gets the text written so far, which stays as
  /// it is, after about each \p Step bytes and lastly the whole. A caller can
  /// take the text's digest, or send it, on another thread meanwhile.
  llvm::Expected<llvm::StringRef>
  canonicalize(llvm::StringRef Text,
               llvm::function_ref<void(llvm::StringRef Written)> OnWritten,
               size_t Step);

  /// As canonicalize(Text), writing the canonical text into \p Room where it
  /// fits there, else into the canonicalizer's own room: the result views
  /// the one it is in. For a caller that has made room for the text before
  /// it knows its size (such as a result object of the given text's size,
  /// made before a lock is let go), which then needs no copy of it.
  llvm::Expected<llvm::StringRef>
  canonicalizeInto(llvm::StringRef Text, llvm::MutableArrayRef<char> Room);

  /// The first of two steps, for a caller that makes the room for the
  /// canonical text once its size is known (such as a result object made
  /// while a lock is held, written after the lock is let go): reads \p Text
  /// as canonicalize(Text) does and gives the size of its canonical text, or
  /// the same error. The text must stay as it is until write().
  llvm::Expected<size_t> read(llvm::StringRef Text);

  /// The second step: writes the canonical text of the text that read()
  /// accepted last to \p Room, of the size read() gave. Large room that is
  /// fresh is mapped in one call before it is written, rather than a page
  /// fault a page; room handed out again is written as it is.
  void write(llvm::MutableArrayRef<char> Room);

private:
  CanonicalJsonLimits limits;
  StrictJsonOptions options;
  /// The document and the output room, kept from text to text.
  struct Room;
  std::unique_ptr<Room> room;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_JSONTEXTCANONICALIZER_H
