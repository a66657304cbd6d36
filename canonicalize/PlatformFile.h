//===- canonicalize/PlatformFile.h - What -i and -o ask ---------*- C++ -*-===//
//
/// \file
/// The few things AtomicFile needs that LLVM's file system layer does not
/// offer, each platform's in a file of its own (Unix/PlatformFile.inc,
/// Windows/PlatformFile.inc): the file a chain of links ends at, even when
/// it is not there yet; the owner and extended attributes of a file given
/// to its replacement; data flushed to the disk; and large pages for the
/// buffer an input is read into.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_PLATFORMFILE_H
#define QXLOWER_CANONICALIZE_PLATFORMFILE_H

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <string>
#include <system_error>

namespace qxlower {

/// The file that \p Name names once its links are followed: \p Name itself
/// when it is no link, the file a dangling link names (to be created), or
/// too_many_symbolic_link_levels for a loop.
llvm::Expected<std::string> followLinks(llvm::StringRef Name);

/// Gives the file open as \p FD the owner and group of \p Source where the
/// user may set them (a refusal, EPERM, is no failure), and its extended
/// attributes where the platform and both file systems hold them. Fails
/// with the system's reason for anything else. Does nothing where the
/// platform has neither (Windows).
std::error_code keepOwnerAndAttributes(llvm::StringRef Source, int FD);

/// Writes what the system holds of the file open as \p FD to the disk
/// (fsync, FlushFileBuffers).
std::error_code syncFile(int FD);

/// Writes the folder \p Folder's entries to the disk, so that a rename in
/// it survives a power loss (Linux); nothing where the platform has no way
/// to (Windows) or the file system does not take it.
std::error_code syncFolder(llvm::StringRef Folder);

/// Asks that the \p Size bytes at \p Start, a buffer about to be read
/// into whole, be backed by large pages where the system has them (Linux's
/// transparent huge pages), and mapped in one call (Linux 5.14 on): a read
/// then takes no fault a page, which on a virtual machine costs as much as
/// reading several KiB. Only a hint; nothing elsewhere.
void adviseLargeBuffer(char *Start, size_t Size);

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_PLATFORMFILE_H
