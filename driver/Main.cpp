//===- driver/Main.cpp - quillex-opcode-catalog ---------------------------===//
//
// Prints the canonical JSON document of the `qx.` opcode catalog. Reads no
// argument, environment variable or file.
//
//===----------------------------------------------------------------------===//

#include "document/CatalogDocument.h"
#include "driver/CatalogDriver.h"

int main() { return qxlower::runCatalogDriver(qxlower::buildCatalogJson); }
