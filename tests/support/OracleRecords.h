//===- tests/support/OracleRecords.h - Oracle records -----------*- C++ -*-===//
//
/// \file
/// The records that the oracles' node generators write on standard input:
/// a header (the seed), then pairs of a text and what is expected of it,
/// every record ended by a NUL byte, which neither side of a pair holds.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_TESTS_SUPPORT_ORACLERECORDS_H
#define QXLOWER_TESTS_SUPPORT_ORACLERECORDS_H

#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/MemoryBuffer.h"

#include <string>

namespace qxlower {
namespace testsupport {

/// Reads standard input into \p Header and calls \p Check on each pair, in
/// order. Returns false when standard input cannot be read.
inline bool forEachOracleRecord(
    std::string &Header,
    llvm::function_ref<void(llvm::StringRef, llvm::StringRef)> Check) {
  llvm::ErrorOr<std::unique_ptr<llvm::MemoryBuffer>> Input =
      llvm::MemoryBuffer::getSTDIN();
  if (!Input)
    return false;
  llvm::StringRef Rest = (*Input)->getBuffer();
  llvm::StringRef First, Second;
  std::tie(First, Rest) = Rest.split('\0');
  Header = First.str();
  while (!Rest.empty()) {
    std::tie(First, Rest) = Rest.split('\0');
    std::tie(Second, Rest) = Rest.split('\0');
    Check(First, Second);
  }
  return true;
}

} // namespace testsupport
} // namespace qxlower

#endif // QXLOWER_TESTS_SUPPORT_ORACLERECORDS_H
