//===- canonicalize/LineReading.h - Whole lines of an input -----*- C++ -*-===//
//
/// \file
/// How the --lines pipeline reads its input in whole lines: a regular file
/// at offsets, each batch the lines that start in its own bytes, so that
/// workers read their batches themselves; any other input (a pipe, a
/// terminal, standard input) in blocks, cut at the last LF.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_LINEREADING_H
#define QXLOWER_CANONICALIZE_LINEREADING_H

#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/FileSystem.h"

#include <cstdint>
#include <string>
#include <system_error>

namespace qxlower {

/// Bytes read at a time past a batch's own bytes, to the end of its last
/// line or of the first line that starts in it, at most.
constexpr size_t MostLineReadBytes = size_t(64) << 10;

/// Reads into \p Text the lines of \p Input that start in the \p Size
/// bytes at \p Start: from the first of them to the LF that ends the last
/// one, or to the end of the file, which \p ReachedEnd then tells; none if
/// one line runs through all of those bytes. After a failed read, Text
/// holds the whole lines read before it. \p Scratch is room of the
/// caller's, kept from call to call.
std::error_code readLinesAt(llvm::sys::fs::file_t Input, uint64_t Start,
                            size_t Size, llvm::SmallVectorImpl<char> &Text,
                            bool &ReachedEnd,
                            llvm::SmallVectorImpl<char> &Scratch);

/// An input read in blocks from where it stands, handed on in batches of
/// whole lines.
class LineStream {
public:
  /// Reads from \p Input, cutting batches at the first LF from
  /// \p BatchBytes on.
  LineStream(llvm::sys::fs::file_t Input, size_t BatchBytes)
      : input(Input), batchBytes(BatchBytes) {}

  /// Reads the next batch into \p Text, which it replaces: whole lines,
  /// the last line of the input with or without its LF. Stops early, at
  /// the last LF read, when a read returned less than a block and no more
  /// is ready, so that what came is handed on before the read waits; \p
  /// Waits then tells it. Returns false at the end of the input, or the
  /// read's failure once the whole lines before it are handed on.
  llvm::Expected<bool> next(llvm::SmallVectorImpl<char> &Text, bool &Waits);

private:
  llvm::sys::fs::file_t input;
  size_t batchBytes;
  /// The unfinished line at the end of the last batch.
  std::string carry;
  bool atEnd = false;
  /// A read that failed after whole lines of a batch had been read: the
  /// next batch is this failure.
  std::error_code readFailure;
};

/// Whether \p Input has bytes to read now, without waiting: false when it
/// cannot tell.
bool inputReady(llvm::sys::fs::file_t Input);

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_LINEREADING_H
