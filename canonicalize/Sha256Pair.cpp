//===- canonicalize/Sha256Pair.cpp - Two SHA-256 digests at once ----------===//
//
// The code for the processor's SHA instructions where the compiler and the
// processor have them, none elsewhere: each in a file of its own.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/Sha256Pair.h"

#include "llvm/Support/ErrorHandling.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace llvm;
using namespace qxlower;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "canonicalize/Sha256PairShaNi.inc"
#else
#include "canonicalize/Sha256PairNone.inc"
#endif
