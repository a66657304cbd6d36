//===- canonicalize/AtomicFile.cpp - Output complete or not at all --------===//

#include "canonicalize/AtomicFile.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/Signals.h"

using namespace llvm;
using namespace qxlower;

/// An error naming \p Path with the system's reason.
static Error fileError(const Twine &What, StringRef Path, std::error_code EC) {
  return createStringError(EC, "%s %s: %s", What.str().c_str(),
                           Path.str().c_str(), EC.message().c_str());
}

Expected<AtomicFile> AtomicFile::create(StringRef Target) {
  // ".NAME.tmp-XXXXXX" in the target's folder, so that the rename stays on
  // one file system.
  SmallString<256> Model = sys::path::parent_path(Target);
  sys::path::append(Model, "." + sys::path::filename(Target) + ".tmp-%%%%%%");
  int FD = -1;
  SmallString<256> Temporary;
  if (std::error_code EC = sys::fs::createUniqueFile(Model, FD, Temporary))
    return fileError("cannot create a temporary file for", Target, EC);
  sys::RemoveFileOnSignal(Temporary);
  return AtomicFile(Target.str(), Temporary.str().str(), FD);
}

AtomicFile::AtomicFile(std::string Target, std::string Temporary, int FD)
    : target(std::move(Target)), temporary(std::move(Temporary)),
      out(std::make_unique<raw_fd_ostream>(FD, /*shouldClose=*/true)) {}

AtomicFile::AtomicFile(AtomicFile &&Other)
    : target(std::move(Other.target)), temporary(std::move(Other.temporary)),
      out(std::move(Other.out)) {
  Other.temporary.clear();
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
  if (temporary.empty())
    return;
  if (out) {
    out->close();
    out->clear_error();
  }
  sys::fs::remove(temporary);
  sys::DontRemoveFileOnSignal(temporary);
  temporary.clear();
}

Error AtomicFile::commit() {
  out->close();
  if (out->has_error()) {
    std::error_code EC = out->error();
    discard();
    return fileError("cannot write", target, EC);
  }
  ErrorOr<sys::fs::perms> Permissions = sys::fs::getPermissions(target);
  if (Permissions)
    if (std::error_code EC = sys::fs::setPermissions(temporary, *Permissions)) {
      discard();
      return fileError("cannot set the permissions of", target, EC);
    }
  if (std::error_code EC = sys::fs::rename(temporary, target)) {
    discard();
    return fileError("cannot replace", target, EC);
  }
  sys::DontRemoveFileOnSignal(temporary);
  temporary.clear();
  return Error::success();
}
