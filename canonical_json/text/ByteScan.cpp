//===- canonical_json/text/ByteScan.cpp - Bytes a block at a time ---------===//

#include "canonical_json/text/ByteScan.h"

using namespace qxlower;
using namespace qxlower::detail;

// Keeps the read path separately for each thread, without locks; a thread started while its
// creator uses Reference still begins at Fast.
static thread_local ReadPath CurrentReadPath = ReadPath::Fast;

ReadPath qxlower::detail::threadReadPath() { return CurrentReadPath; }

void qxlower::detail::setThreadReadPath(ReadPath Path) {
  CurrentReadPath = Path;
}
