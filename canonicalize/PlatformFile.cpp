//===- canonicalize/PlatformFile.cpp - What -i and -o ask of the system ---===//
//
// Each platform's code is in a file of its own, included here at file scope.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/PlatformFile.h"

#ifdef _WIN32
#include "canonicalize/Windows/PlatformFile.inc"
#else
#include "canonicalize/Unix/PlatformFile.inc"
#endif
