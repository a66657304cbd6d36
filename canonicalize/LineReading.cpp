//===- canonicalize/LineReading.cpp - Whole lines of an input -------------===//

#include "canonicalize/LineReading.h"

#include "llvm/ADT/StringRef.h"

#include <algorithm>
#include <utility>

#ifdef _WIN32
#include "canonicalize/Windows/InputReady.inc"
#else
#include "canonicalize/Unix/InputReady.inc"
#endif

using namespace llvm;
using namespace qxlower;

/// Bytes read at a time from an input that is not a regular file. Batches
/// are large enough that handing one on costs little beside its records,
/// small enough that the batches in flight stay a few MiB.
static constexpr size_t ReadBytes = size_t(64) << 10;
/// Bytes read at a time past a batch's own bytes, to the end of its last
/// line or of the first line that starts in it: a few KiB first, as most
/// lines are short, then twice as many each time up to MostLineReadBytes.
static constexpr size_t FirstLineReadBytes = size_t(4) << 10;

/// Reads \p Count bytes of \p Input at \p Offset onto the end of \p Text;
/// fewer only at the end of the file, which \p ReachedEnd then tells.
static std::error_code readAt(sys::fs::file_t Input, uint64_t Offset,
                              size_t Count, SmallVectorImpl<char> &Text,
                              bool &ReachedEnd) {
  size_t Old = Text.size();
  Text.resize_for_overwrite(Old + Count);
  size_t Got = 0;
  std::error_code Failure;
  while (Got < Count) {
    Expected<size_t> Read = sys::fs::readNativeFileSlice(
        Input, MutableArrayRef<char>(&Text[Old + Got], Count - Got),
        Offset + Got);
    if (!Read) {
      Failure = errorToErrorCode(Read.takeError());
      break;
    }
    if (*Read == 0) {
      ReachedEnd = true;
      break;
    }
    Got += *Read;
  }
  Text.resize(Old + Got);
  return Failure;
}

/// Where the first line that starts in [\p Start, \p Owned) begins: after
/// the first LF from the byte before Start on. Owned if there is none, and
/// the end of the file if that comes first.
static Expected<uint64_t> firstLineStart(sys::fs::file_t Input, uint64_t Start,
                                         uint64_t Owned,
                                         SmallVectorImpl<char> &Scratch) {
  if (Start == 0)
    return 0;
  bool ReachedEnd = false;
  size_t Step = FirstLineReadBytes;
  for (uint64_t Offset = Start - 1; Offset + 1 < Owned;
       Offset += Scratch.size(), Step = std::min(2 * Step, MostLineReadBytes)) {
    Scratch.clear();
    size_t Count = std::min<uint64_t>(Step, Owned - 1 - Offset);
    if (std::error_code Failure =
            readAt(Input, Offset, Count, Scratch, ReachedEnd))
      return errorCodeToError(Failure);
    size_t Feed = StringRef(Scratch.data(), Scratch.size()).find('\n');
    if (Feed != StringRef::npos)
      return Offset + Feed + 1;
    if (ReachedEnd)
      return Offset + Scratch.size();
  }
  return Owned;
}

std::error_code qxlower::readLinesAt(sys::fs::file_t Input, uint64_t Start,
                                     size_t Size, SmallVectorImpl<char> &Text,
                                     bool &ReachedEnd,
                                     SmallVectorImpl<char> &Scratch) {
  Text.clear();
  ReachedEnd = false;
  uint64_t Owned = Start + Size;
  Expected<uint64_t> First = firstLineStart(Input, Start, Owned, Scratch);
  if (!First)
    return errorToErrorCode(First.takeError());
  if (*First >= Owned)
    return {};
  std::error_code Failure =
      readAt(Input, *First, Owned - *First, Text, ReachedEnd);
  // The last line ends at the first LF from the last of the batch's own
  // bytes on.
  size_t Scan = std::min<uint64_t>(Owned - 1 - *First, Text.size());
  size_t Step = FirstLineReadBytes;
  while (!Failure) {
    size_t Feed = StringRef(Text.data(), Text.size()).find('\n', Scan);
    if (Feed != StringRef::npos) {
      // Bytes after the LF are the next batch's lines.
      ReachedEnd = ReachedEnd && Feed + 1 == Text.size();
      Text.resize(Feed + 1);
      return {};
    }
    if (ReachedEnd)
      return {};
    Scan = Text.size();
    Failure = readAt(Input, *First + Text.size(), Step, Text, ReachedEnd);
    Step = std::min(2 * Step, MostLineReadBytes);
  }
  Text.resize(StringRef(Text.data(), Text.size()).rfind('\n') + 1);
  return Failure;
}

Expected<bool> LineStream::next(SmallVectorImpl<char> &Text, bool &Waits) {
  Waits = false;
  if (readFailure)
    return errorCodeToError(std::exchange(readFailure, {}));
  if (atEnd && carry.empty())
    return false;
  Text.assign(carry.begin(), carry.end());
  carry.clear();
  bool HasLineFeed = false;
  while (!atEnd) {
    size_t Old = Text.size();
    Text.resize_for_overwrite(Old + ReadBytes);
    Expected<size_t> Read = sys::fs::readNativeFile(
        input, MutableArrayRef<char>(&Text[Old], ReadBytes));
    if (!Read) {
      // The whole lines read before the failure are still handed on; the
      // failure comes with the next batch.
      Text.resize(Old);
      readFailure = errorToErrorCode(Read.takeError());
      atEnd = true;
      size_t Complete = StringRef(Text.data(), Text.size()).rfind('\n') + 1;
      Text.resize(Complete);
      if (Text.empty())
        return errorCodeToError(std::exchange(readFailure, {}));
      return true;
    }
    Text.resize(Old + *Read);
    if (*Read == 0) {
      atEnd = true;
      break;
    }
    HasLineFeed =
        HasLineFeed ||
        StringRef(Text.data(), Text.size()).drop_front(Old).contains('\n');
    // A batch ends at an LF, however long its last line.
    if (HasLineFeed && Text.size() >= batchBytes)
      break;
    // What came is handed on before a read that would wait for more, as
    // from `tail -f`.
    if (HasLineFeed && *Read < ReadBytes && !inputReady(input)) {
      Waits = true;
      break;
    }
  }
  if (!atEnd) {
    size_t Complete = StringRef(Text.data(), Text.size()).rfind('\n') + 1;
    carry.assign(Text.begin() + Complete, Text.end());
    Text.resize(Complete);
  }
  return !Text.empty();
}
