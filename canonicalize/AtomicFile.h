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

/// A file being written in place of the file \p Name. Destroyed without
/// commit(), it removes the temporary file and leaves the target untouched;
/// an interrupt or termination signal removes it too. (A process killed
/// with SIGKILL cannot clean up: its temporary file, ".NAME.tmp-XXXXXX"
/// beside the target, stays.)
///
/// A link is written through: the file it names is replaced (created, for
/// a dangling link), the link kept; a loop of links is refused. A device or
/// a pipe (/dev/stdout, a FIFO) cannot be replaced and is written straight
/// to. A file that may not be written is refused, as it is for an editor.
/// The replacement keeps the file's permissions, its owner and group where
/// the user may set them, and its extended attributes where the platform
/// has them (on Linux, ACLs among them); not its file number, its other
/// hard links (which keep the old bytes) or its creation time. Its bytes
/// reach the disk before the rename, and the rename after it (Linux).
class AtomicFile {
public:
  /// Prepares the output for \p Name, or fails with the system's reason.
  static llvm::Expected<AtomicFile> create(llvm::StringRef Name);
  AtomicFile(AtomicFile &&Other);
  AtomicFile &operator=(AtomicFile &&) = delete;
  ~AtomicFile();

  /// Where the new bytes go.
  llvm::raw_fd_ostream &stream() { return *out; }

  /// Flushes the temporary file to the disk, closes it, gives it the
  /// target's permissions when the target exists, renames it over the
  /// target and flushes the folder.
  /// On failure the temporary file is removed and the target untouched.
  llvm::Error commit();

private:
  AtomicFile(std::string Name, std::string Target, std::string Temporary,
             std::unique_ptr<llvm::raw_fd_ostream> Out);

  /// Closes the stream, once.
  void closeStream();
  /// Removes the temporary file, if it is still there.
  void discard();

  /// The file as the user named it, for messages.
  std::string name;
  /// The file replaced: \p name, or the file a link names.
  std::string target;
  /// The temporary file, or empty once renamed, removed, or for a device.
  std::string temporary;
  std::unique_ptr<llvm::raw_fd_ostream> out;
  /// The temporary file's descriptor, which out owns; -1 for a device.
  int descriptor = -1;
  bool closed = false;
};

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_ATOMICFILE_H
