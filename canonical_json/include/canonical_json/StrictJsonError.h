//===- canonical_json/StrictJsonError.h - Reader errors ---------*- C++ -*-===//
//
/// \file
/// StrictJsonError, the error of the strict JSON reader: a message and the
/// position in the text where the reader met its fault, as
/// llvm::json::ParseError gives it for LLVM's parser.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_STRICTJSONERROR_H
#define QXLOWER_CANONICAL_JSON_STRICTJSONERROR_H

#include "canonical_json/FaultKind.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <cstdint>

namespace qxlower {

/// A text the strict reader refuses. Its text reads
/// "QXLOWER-BINDING-JSON: <message> at byte <offset> (line <line>, column
/// <column>)": the offset counts bytes from 0, lines and columns (in bytes)
/// from 1. Its error code is std::errc::invalid_argument, as for every error
/// of the library.
class StrictJsonError : public llvm::ErrorInfo<StrictJsonError> {
public:
  static char ID;

  /// The error of \p Kind at byte \p Offset of \p Text.
  StrictJsonError(FaultKind Kind, llvm::StringRef Text, uint64_t Offset);

  void log(llvm::raw_ostream &OS) const override;
  std::error_code convertToErrorCode() const override;

  /// The kind of the fault.
  FaultKind kind() const { return faultKind; }
  /// The fault's message, without the prefix and position ("duplicate
  /// member name"): faultMessage(kind()).
  llvm::StringRef fault() const { return faultMessage(faultKind); }
  /// The byte offset of the fault, from 0.
  uint64_t offset() const { return byteOffset; }
  /// The line of the fault, from 1.
  uint64_t line() const { return lineNumber; }
  /// The column of the fault in bytes, from 1.
  uint64_t column() const { return columnNumber; }

private:
  FaultKind faultKind;
  uint64_t byteOffset;
  uint64_t lineNumber;
  uint64_t columnNumber;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_STRICTJSONERROR_H
