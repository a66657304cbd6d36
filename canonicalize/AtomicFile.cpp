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

Expected<AtomicFile> AtomicFile::create(StringRef Name) {
  sys::fs::file_status Status;
  bool Exists = !sys::fs::status(Name, Status) && sys::fs::exists(Status);
  if (Exists && Status.type() != sys::fs::file_type::regular_file) {
    // A device or a pipe (/dev/stdout, a FIFO) cannot be replaced: it is
    // written straight to.
    std::error_code EC;
    auto Out = std::make_unique<raw_fd_ostream>(Name, EC, sys::fs::OF_None);
    if (EC)
      return fileError("cannot write", Name, EC);
    return AtomicFile(Name.str(), Name.str(), "", std::move(Out));
  }
  // A file that may not be written is not replaced either, as an editor
  // would not.
  if (Exists)
    if (std::error_code EC = sys::fs::access(Name, sys::fs::AccessMode::Write))
      return fileError("cannot write", Name, EC);
  // A link is written through: the file it names is replaced, and the link
  // stays.
  std::string Target = Name.str();
  sys::fs::file_status Link;
  if (Exists && !sys::fs::status(Name, Link, /*Follow=*/false) &&
      Link.type() == sys::fs::file_type::symlink_file) {
    SmallString<256> Real;
    if (std::error_code EC = sys::fs::real_path(Name, Real))
      return fileError("cannot resolve the link", Name, EC);
    Target = Real.str().str();
  }
  // ".NAME.tmp-XXXXXX" in the target's folder, so that the rename stays on
  // one file system.
  SmallString<256> Model = sys::path::parent_path(Target);
  sys::path::append(Model, "." + sys::path::filename(Target) + ".tmp-%%%%%%");
  int FD = -1;
  SmallString<256> Temporary;
  if (std::error_code EC = sys::fs::createUniqueFile(Model, FD, Temporary))
    return fileError("cannot create a temporary file for", Name, EC);
  sys::RemoveFileOnSignal(Temporary);
  return AtomicFile(Name.str(), Target, Temporary.str().str(),
                    std::make_unique<raw_fd_ostream>(FD, /*shouldClose=*/true));
}

AtomicFile::AtomicFile(std::string Name, std::string Target,
                       std::string Temporary,
                       std::unique_ptr<raw_fd_ostream> Out)
    : name(std::move(Name)), target(std::move(Target)),
      temporary(std::move(Temporary)), out(std::move(Out)) {}

AtomicFile::AtomicFile(AtomicFile &&Other)
    : name(std::move(Other.name)), target(std::move(Other.target)),
      temporary(std::move(Other.temporary)), out(std::move(Other.out)),
      closed(Other.closed) {
  Other.temporary.clear();
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::closeStream() {
  if (!out || closed)
    return;
  out->close();
  closed = true;
}

void AtomicFile::discard() {
  closeStream();
  if (out)
    out->clear_error();
  if (temporary.empty())
    return;
  sys::fs::remove(temporary);
  sys::DontRemoveFileOnSignal(temporary);
  temporary.clear();
}

Error AtomicFile::commit() {
  closeStream();
  if (out->has_error()) {
    std::error_code EC = out->error();
    discard();
    return fileError("cannot write", name, EC);
  }
  if (temporary.empty())
    return Error::success();
  ErrorOr<sys::fs::perms> Permissions = sys::fs::getPermissions(target);
  if (Permissions)
    if (std::error_code EC = sys::fs::setPermissions(temporary, *Permissions)) {
      discard();
      return fileError("cannot set the permissions of", name, EC);
    }
  if (std::error_code EC = sys::fs::rename(temporary, target)) {
    discard();
    return fileError("cannot replace", name, EC);
  }
  sys::DontRemoveFileOnSignal(temporary);
  temporary.clear();
  return Error::success();
}
