//===- canonicalize/Processors.cpp - Processors the process may use -------===//

#include "canonicalize/Processors.h"

#include "llvm/Support/Threading.h"

#include <algorithm>

#if defined(__linux__)
#include "canonicalize/Unix/Processors.inc"
#else
/// Elsewhere LLVM's count, which on Windows counts every processor group.
static unsigned systemProcessors() {
  return llvm::hardware_concurrency().compute_thread_count();
}
#endif

unsigned qxlower::usableProcessors() {
  return std::max(1u, systemProcessors());
}
