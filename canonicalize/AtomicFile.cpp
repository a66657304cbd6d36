//===- canonicalize/AtomicFile.cpp - Output complete or not at all --------===//

#include "canonicalize/AtomicFile.h"

#include "canonicalize/PlatformFile.h"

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

/// The longest name of a file most file systems take, in bytes.
static constexpr size_t MostNameBytes = 255;

/// The model of the temporary file that replaces \p Target:
/// ".NAME.tmp-XXXXXX" in its folder, so that the rename stays on one file
/// system; NAME cut short (at a character's start) where that would be
/// longer than a file's name may be.
static SmallString<256> temporaryModel(StringRef Target) {
  static constexpr StringRef Suffix = ".tmp-%%%%%%";
  std::string Name = ("." + sys::path::filename(Target)).str();
  if (Name.size() + Suffix.size() > MostNameBytes) {
    size_t Keep = MostNameBytes - Suffix.size();
    // Not inside a UTF-8 sequence: its continuation bytes are 10xxxxxx.
    while (Keep > 1 && (static_cast<unsigned char>(Name[Keep]) & 0xC0) == 0x80)
      --Keep;
    Name.resize(Keep);
  }
  SmallString<256> Model = sys::path::parent_path(Target);
  sys::path::append(Model, Name + Suffix);
  return Model;
}

Expected<AtomicFile> AtomicFile::create(StringRef Name) {
  // A link is written through: the file it names is replaced (or created,
  // for a dangling link), and the link stays. A loop is refused.
  Expected<std::string> Followed = followLinks(Name);
  if (!Followed)
    return fileError("cannot write", Name,
                     errorToErrorCode(Followed.takeError()));
  std::string Target = std::move(*Followed);
  sys::fs::file_status Status;
  bool Exists = !sys::fs::status(Target, Status) && sys::fs::exists(Status);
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
    if (std::error_code EC =
            sys::fs::access(Target, sys::fs::AccessMode::Write))
      return fileError("cannot write", Name, EC);
  int FD = -1;
  SmallString<256> Temporary;
  if (std::error_code EC =
          sys::fs::createUniqueFile(temporaryModel(Target), FD, Temporary))
    return fileError("cannot create a temporary file for", Name, EC);
  sys::RemoveFileOnSignal(Temporary);
  AtomicFile File(Name.str(), Target, Temporary.str().str(),
                  std::make_unique<raw_fd_ostream>(FD, /*shouldClose=*/true));
  File.descriptor = FD;
  // The replacement is the file's: its owner, group and extended
  // attributes, as far as they can be set.
  if (Exists)
    if (std::error_code EC = keepOwnerAndAttributes(Target, FD))
      return fileError("cannot keep the owner or attributes of", Name, EC);
  return File;
}

AtomicFile::AtomicFile(std::string Name, std::string Target,
                       std::string Temporary,
                       std::unique_ptr<raw_fd_ostream> Out)
    : name(std::move(Name)), target(std::move(Target)),
      temporary(std::move(Temporary)), out(std::move(Out)) {}

AtomicFile::AtomicFile(AtomicFile &&Other)
    : name(std::move(Other.name)), target(std::move(Other.target)),
      temporary(std::move(Other.temporary)), out(std::move(Other.out)),
      descriptor(Other.descriptor), closed(Other.closed) {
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
  // The bytes are on the disk before the name is: a power loss leaves the
  // old file or the whole new one.
  if (!temporary.empty() && !closed) {
    out->flush();
    if (!out->has_error())
      if (std::error_code EC = syncFile(descriptor)) {
        discard();
        return fileError("cannot write", name, EC);
      }
  }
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
  // And so is the rename.
  if (std::error_code EC = syncFolder(sys::path::parent_path(target)))
    return fileError("cannot write the folder of", name, EC);
  return Error::success();
}
