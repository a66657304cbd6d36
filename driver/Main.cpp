//===- driver/Main.cpp - quillex-opcode-catalog ---------------------------===//
//
// Prints the canonical JSON document of the `qx.` opcode catalog. Reads no
// argument, environment variable or file.
//
//===----------------------------------------------------------------------===//

#include "document/CatalogDocument.h"
#include "driver/CatalogDriver.h"

#include "llvm/Support/InitLLVM.h"

int main(int argc, char **argv) {
  // A pipe without reader keeps killing the process with SIGPIPE, as for any
  // Unix filter, rather than ending it with LLVM's status 74.
  llvm::InitLLVM X(argc, argv, /*InstallPipeSignalExitHandler=*/false);
  return qxlower::runCatalogDriver(qxlower::buildCatalogJson);
}
