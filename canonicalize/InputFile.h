//===- canonicalize/InputFile.h - An input read whole -----------*- C++ -*-===//
//
/// \file
/// How quillex-canonicalize reads one input in one-text mode: readInput,
/// which reads a file into memory instead of mapping it, so that a file
/// cut short by another process meanwhile is an error, not a signal, and
/// a file whose size says nothing of its content (/proc's) is read to its
/// end.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_INPUTFILE_H
#define QXLOWER_CANONICALIZE_INPUTFILE_H

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/ErrorOr.h"
#include "llvm/Support/MemoryBuffer.h"

#include <memory>
#include <system_error>

namespace qxlower {

/// The bytes of the input \p Path ("-" for standard input), read to its
/// end. A regular file is read into one buffer of the size it reports, in
/// as few reads as the system allows; one that ends before that size (cut
/// short while it was read) fails with inputShrank(), and one that goes on
/// after it (a file growing, or one reporting size 0) is read to its end.
/// Fails with the system's reason when the input cannot be opened or read.
llvm::ErrorOr<std::unique_ptr<llvm::MemoryBuffer>>
readInput(llvm::StringRef Path);

/// The failure of a file that ended before the size it reported: "the file
/// shrank while it was read".
std::error_code inputShrank();

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_INPUTFILE_H
