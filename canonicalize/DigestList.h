//===- canonicalize/DigestList.h - Lines of a digest list -------*- C++ -*-===//
//
/// \file
/// The lines of a list of digests, as --digest and coreutils' sha256sum
/// write them, which --verify reads back: "HEX  NAME" (or "HEX *NAME", the
/// binary mark), "\HEX  NAME" with the name's backslash, LF and CR escaped,
/// and the tagged form "SHA256 (NAME) = HEX".
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_DIGESTLIST_H
#define QXLOWER_CANONICALIZE_DIGESTLIST_H

#include "canonicalize/Digest.h"

#include "llvm/ADT/StringRef.h"

#include <optional>
#include <string>

namespace qxlower {

/// One line of a digest list.
struct DigestListEntry {
  DigestKind kind = DigestKind::None;
  /// The digest, in lowercase hex.
  std::string hex;
  /// The file's name, its escapes undone.
  std::string name;
};

/// What a line of a digest list holds.
enum class DigestListLine {
  /// A digest and a name.
  Entry,
  /// Nothing to check: an empty line, or a comment ("#...").
  Skipped,
  /// Neither: sha256sum -c calls it improperly formatted.
  Malformed,
};

/// Reads the lines of one list in order.
class DigestListReader {
public:
  /// The algorithm of every line is \p Kind if it is not None (a digest
  /// of another length is then malformed), else the one each digest's
  /// length tells.
  explicit DigestListReader(DigestKind Kind) : kind(Kind) {}

  /// Reads \p Line (without its LF; a CR before the LF is dropped) into
  /// \p Entry.
  DigestListLine read(llvm::StringRef Line, DigestListEntry &Entry);

private:
  DigestKind kind;
  /// As for sha256sum, the first line of "HEX NAME" or "HEX  NAME" (one
  /// space, or a space and the mark) sets the form of the others: 1 for
  /// one space (the reversed BSD form), 0 for the mark, -1 before either.
  int oneSpace = -1;
};

/// The name of a file in the lines about it, as coreutils' sha256sum -c
/// writes it: as it is, or, if it holds an LF, with a backslash before it
/// and its backslashes and LFs escaped.
std::string listedName(llvm::StringRef Name);

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_DIGESTLIST_H
