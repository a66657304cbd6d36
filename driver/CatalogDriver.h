//===- driver/CatalogDriver.h - The generator's run -------------*- C++ -*-===//
//
/// \file
/// runCatalogDriver, the whole run of the generator once it has its builder:
/// the document and a line feed on standard output, or the error line on
/// standard error.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_DRIVER_CATALOGDRIVER_H
#define QXLOWER_DRIVER_CATALOGDRIVER_H

#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/Support/Error.h"

#include <string>

namespace qxlower {

/// Calls \p Build once. Writes its text and one 0x0A byte to outs() and
/// returns 0, or writes its error's text and a newline to errs() and returns
/// 1, never touching outs(). Write failures on outs() are reported by the
/// stream itself when it is destroyed at exit, with status 1.
int runCatalogDriver(llvm::function_ref<llvm::Expected<std::string>()> Build);

} // namespace qxlower

#endif // QXLOWER_DRIVER_CATALOGDRIVER_H
