//===- canonicalize/AtomicFile.h - Written whole or not at all --*- C++ -*-===//
//
/// \file
/// AtomicFile: the output of -i and -o, written to a temporary file in the
/// target's folder and renamed over the target only once complete, so that
/// the target holds either its old bytes or all of the new ones.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_ATOMICFILE_H
#define QXLOWER_CANONICALIZE_ATOMICFILE_H

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/raw_ostream.h"

#include <memory>
#include <string>

namespace qxlower {

/// A file being written in place of \p Target. Destroyed without commit(),
/// it removes the temporary file and leaves the target untouched; an
/// interrupt or termination signal removes it too. (A process killed with
/// SIGKILL cannot clean up: its temporary file, ".NAME.tmp-XXXXXX" beside
/// the target, stays.)
class AtomicFile {
public:
  /// Creates the temporary file beside \p Target, or fails with the
  /// system's reason.
  static llvm::Expected<AtomicFile> create(llvm::StringRef Target);

  AtomicFile(AtomicFile &&Other);
  AtomicFile &operator=(AtomicFile &&) = delete;
  ~AtomicFile();

  /// Where the new bytes go.
  llvm::raw_fd_ostream &stream() { return *out; }

  /// Flushes and closes the temporary file, gives it the target's
  /// permissions when the target exists, and renames it over the target.
  /// On failure the temporary file is removed and the target untouched.
  llvm::Error commit();

private:
  AtomicFile(std::string Target, std::string Temporary, int FD);
  /// Removes the temporary file, if it is still there.
  void discard();

  std::string target;
  std::string temporary;
  std::unique_ptr<llvm::raw_fd_ostream> out;
};

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_ATOMICFILE_H
