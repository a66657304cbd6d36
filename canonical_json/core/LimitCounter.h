//===- canonical_json/core/LimitCounter.h - The seven limits ----*- C++ -*-===//
//
/// \file
/// LimitCounter: the running counts of one call against its
/// CanonicalJsonLimits. The measuring pass of canonicalizeJson and the
/// strict reader both hold the limits through it, so each rule is written
/// here once, with its message from Faults.h.
///
/// A check returns the message of the limit it refuses, or an empty
/// LimitFault; the caller makes the error, with a position where it has one.
/// A refused charge leaves every count unchanged.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CORE_LIMITCOUNTER_H
#define QXLOWER_CANONICAL_JSON_CORE_LIMITCOUNTER_H

#include "canonical_json/CanonicalJsonLimits.h"
#include "canonical_json/core/Faults.h"

#include "llvm/ADT/StringRef.h"

#include <cstdint>

namespace qxlower {

/// The message of a refused limit, or none: true when a limit is refused.
class LimitFault {
public:
  LimitFault() = default;
  explicit LimitFault(llvm::StringLiteral Message) : text(Message.data()) {}

  explicit operator bool() const { return text != nullptr; }
  /// The message, without the component prefix.
  llvm::StringRef message() const { return text; }

private:
  const char *text = nullptr;
};

/// The counts of one call, held against its limits. Every limit is
/// inclusive: a quantity equal to its limit is accepted.
class LimitCounter {
public:
  explicit LimitCounter(const CanonicalJsonLimits &Limits) : limits(Limits) {}

  /// A value of depth \p Depth (the root has depth 1) is visited: the depth
  /// limit, then the structural work limit, which counts the value.
  LimitFault visitValue(uint64_t Depth) {
    if (LimitFault Fault = checkDepth(Depth))
      return Fault;
    return countValue();
  }

  /// A value of depth \p Depth is within maxDepth.
  LimitFault checkDepth(uint64_t Depth) const {
    if (Depth > limits.maxDepth)
      return LimitFault(fault::MaxDepth);
    return LimitFault();
  }

  /// Counts one more value against maxStructuralWork.
  LimitFault countValue() {
    if (++visitedValues > limits.maxStructuralWork)
      return LimitFault(fault::StructuralWork);
    return LimitFault();
  }

  /// A string value or member name of \p Length bytes is within
  /// maxStringBytes; the length of a string being read can be checked as
  /// it grows.
  LimitFault checkStringLength(uint64_t Length) const {
    if (Length > limits.maxStringBytes)
      return LimitFault(fault::StringBytes);
    return LimitFault();
  }

  /// Counts a whole string value or member name of \p Length bytes: the
  /// string byte limit, then the total string byte limit.
  LimitFault countString(uint64_t Length) {
    if (LimitFault Fault = checkStringLength(Length))
      return Fault;
    if (Length > limits.maxTotalStringBytes - totalStringBytes)
      return LimitFault(fault::TotalStringBytes);
    totalStringBytes += Length;
    return LimitFault();
  }

  /// An array of \p Count elements is within maxArrayElements.
  LimitFault checkArrayElements(uint64_t Count) const {
    if (Count > limits.maxArrayElements)
      return LimitFault(fault::ArrayElements);
    return LimitFault();
  }

  /// An object of \p Count members is within maxObjectMembers.
  LimitFault checkObjectMembers(uint64_t Count) const {
    if (Count > limits.maxObjectMembers)
      return LimitFault(fault::ObjectMembers);
    return LimitFault();
  }

  /// Adds \p Count bytes of canonical text within maxOutputBytes.
  LimitFault chargeOutput(uint64_t Count) {
    if (Count > limits.maxOutputBytes - outputBytes)
      return LimitFault(fault::OutputBytes);
    outputBytes += Count;
    return LimitFault();
  }

  /// Adds \p Count bytes of canonical text that the caller knows to be
  /// within maxOutputBytes, without checking them.
  void addOutput(uint64_t Count) { outputBytes += Count; }

  /// Starts the counts again from zero, for the next value.
  void reset() {
    visitedValues = 0;
    totalStringBytes = 0;
    outputBytes = 0;
  }

  /// The bytes of canonical text charged so far.
  uint64_t chargedOutput() const { return outputBytes; }

private:
  const CanonicalJsonLimits &limits;
  uint64_t visitedValues = 0;
  uint64_t totalStringBytes = 0;
  uint64_t outputBytes = 0;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CORE_LIMITCOUNTER_H
