//===- canonical_json/text/Utf8Blocks.cpp - UTF-8 16 bytes a step ---------===//
//
// isValidUtf8Blocks: strict UTF-8 tested sixteen bytes at a time, by the
// method of Keiser and Lemire ("Validating UTF-8 in less than one
// instruction per byte", 2021): each byte, with the one before it, is
// looked up by its high and low nibbles in three tables of the faults a
// pair of bytes can show, and the bytes two and three after a lead byte of
// three or four are required to be continuations. Needs SSSE3's byte
// shuffle, chosen when the processor has it: every x86-64 processor since
// 2006 but the oldest AMD ones. Elsewhere the caller takes the scalar test.
// The code for each processor is in its own file, X86/ or Generic/.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/platform/Processor.h"
#include "canonical_json/text/ByteScan.h"

#include <cstring>

using namespace qxlower;
using namespace qxlower::detail;

#ifdef QXLOWER_HAS_X86_EXTENSIONS
#include "X86/Utf8Blocks.inc"
#else
#include "Generic/Utf8Blocks.inc"
#endif
