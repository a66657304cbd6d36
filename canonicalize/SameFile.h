//===- canonicalize/SameFile.h - Whether an input is the output -*- C++ -*-===//
//
/// \file
/// The identities that tell an input that is also the output (`cmd f >>
/// f`), which quillex-canonicalize refuses as cat does: fileIdentity of an
/// input or of -o's target, outputIdentity of standard output.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_SAMEFILE_H
#define QXLOWER_CANONICALIZE_SAMEFILE_H

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/FileSystem/UniqueID.h"

#include <optional>

namespace qxlower {

/// The device and file number of the regular file \p Path names, links
/// followed ("-": the file behind standard input); none for anything else
/// (a device, a pipe, a file that is not there).
std::optional<llvm::sys::fs::UniqueID> fileIdentity(llvm::StringRef Path);

/// The device and file number of the regular file behind standard output;
/// none when it is a terminal, a pipe or a device.
std::optional<llvm::sys::fs::UniqueID> standardOutputIdentity();

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_SAMEFILE_H
