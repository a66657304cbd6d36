//===- tests/support/ErrorText.h - Errors as text in tests ------*- C++ -*-===//
//
/// \file
/// Helpers that turn an llvm::Error or a failed llvm::Expected into its text,
/// so that tests compare whole messages.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_TESTS_SUPPORT_ERRORTEXT_H
#define QXLOWER_TESTS_SUPPORT_ERRORTEXT_H

#include "llvm/Support/Error.h"

#include <string>

namespace qxlower {
namespace testsupport {

/// The text of \p Err, or "success" when it holds no error.
inline std::string errorText(llvm::Error Err) {
  if (!Err)
    return "success";
  return llvm::toString(std::move(Err));
}

/// The error text of \p Result, or "success" when it holds a value.
template <typename T> std::string errorText(llvm::Expected<T> Result) {
  if (Result)
    return "success";
  return llvm::toString(Result.takeError());
}

/// The full text of the emitter error with \p Message.
inline std::string bindingError(const std::string &Message) {
  return "QXLOWER-BINDING-JSON: " + Message;
}

} // namespace testsupport
} // namespace qxlower

#endif // QXLOWER_TESTS_SUPPORT_ERRORTEXT_H
