//===- canonicalize/Sha256Pair.cpp - Two SHA-256 digests at once ----------===//
//
// The code for the processor's SHA instructions where the compiler can build
// it (asked of the processor at run time), none elsewhere: each in a file of
// its own.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/Sha256Pair.h"

#include "canonical_json/platform/Processor.h"

#include "llvm/Support/ErrorHandling.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace llvm;
using namespace qxlower;

#ifdef QXLOWER_HAS_X86_EXTENSIONS
#include "canonicalize/Sha256PairShaNi.inc"
#else
#include "canonicalize/Sha256PairNone.inc"
#endif
