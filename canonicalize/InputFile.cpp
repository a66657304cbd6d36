//===- canonicalize/InputFile.cpp - An input read whole -------------------===//

#include "canonicalize/InputFile.h"

#include "canonicalize/PlatformFile.h"

#include "llvm/ADT/ScopeExit.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/FileSystem.h"

#include <cstring>

using namespace llvm;
using namespace qxlower;

namespace {

/// The one failure of reading that the system has no code for.
class InputFileCategory : public std::error_category {
public:
  const char *name() const noexcept override { return "input file"; }
  std::string message(int) const override {
    return "the file shrank while it was read";
  }
};

} // namespace

std::error_code qxlower::inputShrank() {
  static const InputFileCategory Category;
  return std::error_code(1, Category);
}

/// From this size on a buffer is worth the advice: mapped at once, and in
/// large pages where it holds whole ones.
static constexpr size_t LargeInput = size_t(64) << 10;

/// Reads \p File into \p Into until it is full or the file ends; the bytes
/// read.
static Expected<size_t> readInto(sys::fs::file_t File,
                                 MutableArrayRef<char> Into) {
  size_t Done = 0;
  while (Done != Into.size()) {
    Expected<size_t> Read =
        sys::fs::readNativeFile(File, Into.drop_front(Done));
    if (!Read)
      return Read.takeError();
    if (*Read == 0)
      break;
    Done += *Read;
  }
  return Done;
}

/// Reads the rest of \p File after \p Bytes, those read so far, into one
/// buffer: the road of a file that reports no size, or a smaller one than
/// it has.
static ErrorOr<std::unique_ptr<MemoryBuffer>>
readToEnd(sys::fs::file_t File, SmallVector<char, 0> Bytes, StringRef Name) {
  if (Error Err = sys::fs::readNativeFileToEOF(File, Bytes))
    return errorToErrorCode(std::move(Err));
  return MemoryBuffer::getMemBufferCopy(StringRef(Bytes.data(), Bytes.size()),
                                        Name);
}

ErrorOr<std::unique_ptr<MemoryBuffer>> qxlower::readInput(StringRef Path) {
  // Standard input is read to its end, never mapped.
  if (Path == "-")
    return MemoryBuffer::getSTDIN();
  Expected<sys::fs::file_t> Opened = sys::fs::openNativeFileForRead(Path);
  if (!Opened)
    return errorToErrorCode(Opened.takeError());
  sys::fs::file_t File = *Opened;
  auto Close = make_scope_exit([&] { sys::fs::closeFile(File); });
  sys::fs::file_status Status;
  if (std::error_code EC = sys::fs::status(File, Status))
    return EC;
  // Only a regular file's size says how much it holds; any other input
  // (a device, a pipe) is read to its end.
  if (Status.type() != sys::fs::file_type::regular_file)
    return readToEnd(File, {}, Path);

  size_t Size = Status.getSize();
  std::unique_ptr<WritableMemoryBuffer> Buffer =
      WritableMemoryBuffer::getNewUninitMemBuffer(Size, Path);
  if (!Buffer)
    return make_error_code(std::errc::not_enough_memory);
  // Reading costs the faults of the pages read into: as few as the system
  // allows, for a large file.
  if (Size >= LargeInput)
    adviseLargeBuffer(Buffer->getBufferStart(), Size);
  Expected<size_t> Read = readInto(File, Buffer->getBuffer());
  if (!Read)
    return errorToErrorCode(Read.takeError());
  if (*Read != Size)
    return inputShrank();
  // A file holding more than it said (one of /proc's, of size 0, or a file
  // growing meanwhile) is read on to its end; the others end here, one
  // read of nothing later. (The read is not of one byte: /proc's files end
  // at the first read that does not take them whole.)
  char Probe[4096];
  Expected<size_t> More = readInto(File, Probe);
  if (!More)
    return errorToErrorCode(More.takeError());
  if (*More == 0)
    return std::unique_ptr<MemoryBuffer>(std::move(Buffer));
  SmallVector<char, 0> Bytes(Buffer->getBuffer().begin(),
                             Buffer->getBuffer().end());
  Bytes.append(Probe, Probe + *More);
  return readToEnd(File, std::move(Bytes), Path);
}
