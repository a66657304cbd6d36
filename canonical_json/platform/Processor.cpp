//===- canonical_json/platform/Processor.cpp - The processor --------------===//
//
// processorFeatures(), asked of the processor in the platform's own file:
// X86/Processor.inc through cpuid, Generic/Processor.inc elsewhere.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/platform/Processor.h"

using namespace qxlower;
using namespace qxlower::detail;

#ifdef QXLOWER_HAS_X86_EXTENSIONS
#include "X86/Processor.inc"
#else
#include "Generic/Processor.inc"
#endif

const ProcessorFeatures &qxlower::detail::processorFeatures() {
  static const ProcessorFeatures Features = probeProcessor();
  return Features;
}
