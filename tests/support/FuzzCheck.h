//===- tests/support/FuzzCheck.h - What the fuzzers share -------*- C++ -*-===//
//
/// \file
/// What the fuzzers share: the check that stops a run at the first
/// property that does not hold, the small limits they run under, and
/// whether a message is one of a list of the library's faults (the lists of
/// canonical_json/core/Faults.h).
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_TESTS_SUPPORT_FUZZCHECK_H
#define QXLOWER_TESTS_SUPPORT_FUZZCHECK_H

#include "canonical_json/BindingError.h"
#include "canonical_json/CanonicalJsonLimits.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdlib>
#include <tuple>

namespace qxlower {
namespace testsupport {

/// Stops the run, naming \p Fuzzer and \p What, unless \p Condition holds.
inline void fuzzCheck(const char *Fuzzer, bool Condition, const char *What) {
  if (Condition)
    return;
  llvm::errs() << Fuzzer << ": " << What << "\n";
  std::abort();
}

/// Small limits, so that a fuzzer's inputs meet every one of them.
inline CanonicalJsonLimits fuzzLimits() {
  // In the order of the fields: output, depth, values, string, all strings,
  // elements, members.
  return {4096, 16, 512, 256, 2048, 64, 32};
}

/// Whether \p Message is the prefix, once, then one of \p Faults.
inline bool isFaultMessage(llvm::StringRef Message,
                           llvm::ArrayRef<llvm::StringLiteral> Faults) {
  return Message.consume_front(bindingErrorPrefix) &&
         llvm::is_contained(Faults, Message);
}

/// Whether \p Message is the prefix, once, then one of \p Faults and its
/// position: " at byte N (line L, column C)".
inline bool
isPositionedFaultMessage(llvm::StringRef Message,
                         llvm::ArrayRef<llvm::StringLiteral> Faults) {
  if (!Message.consume_front(bindingErrorPrefix))
    return false;
  llvm::StringRef Fault, Position;
  std::tie(Fault, Position) = Message.rsplit(" at byte ");
  return llvm::is_contained(Faults, Fault) && !Position.empty() &&
         Position.take_back(1) == ")";
}

} // namespace testsupport
} // namespace qxlower

#endif // QXLOWER_TESTS_SUPPORT_FUZZCHECK_H
