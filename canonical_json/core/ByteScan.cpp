//===- canonical_json/core/ByteScan.cpp - Bytes a block at a time ---------===//

#include "canonical_json/core/ByteScan.h"

using namespace qxlower;
using namespace qxlower::detail;

// Keeps one read path choice per thread, initially Fast; setting it on one thread leaves the
// others unchanged.
static thread_local ReadPath CurrentReadPath = ReadPath::Fast;

ReadPath qxlower::detail::threadReadPath() { return CurrentReadPath; }

void qxlower::detail::setThreadReadPath(ReadPath Path) {
  CurrentReadPath = Path;
}
