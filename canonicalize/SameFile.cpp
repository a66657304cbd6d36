//===- canonicalize/SameFile.cpp - Whether an input is the output ---------===//

#include "canonicalize/SameFile.h"

#include "llvm/Support/FileSystem.h"

using namespace llvm;
using namespace qxlower;

/// The identity in \p Status, if it is a regular file's.
static std::optional<sys::fs::UniqueID>
regularIdentity(std::error_code EC, const sys::fs::file_status &Status) {
  if (EC || Status.type() != sys::fs::file_type::regular_file)
    return std::nullopt;
  return Status.getUniqueID();
}

std::optional<sys::fs::UniqueID> qxlower::fileIdentity(StringRef Path) {
  sys::fs::file_status Status;
  if (Path == "-")
    return regularIdentity(sys::fs::status(0, Status), Status);
  return regularIdentity(sys::fs::status(Path, Status), Status);
}

std::optional<sys::fs::UniqueID> qxlower::standardOutputIdentity() {
  sys::fs::file_status Status;
  return regularIdentity(sys::fs::status(1, Status), Status);
}
