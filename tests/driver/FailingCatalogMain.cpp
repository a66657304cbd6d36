//===- tests/driver/FailingCatalogMain.cpp - The generator, failing -------===//
//
// The generator with emission failure injected, so that the driver's error
// path can be seen from the outside.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJsonEmitter.h"
#include "driver/CatalogDriver.h"
#include "document/CatalogDocument.h"

int main() {
  return qxlower::runCatalogDriver([] {
    qxlower::setCanonicalEmissionFailureInjection(true);
    return qxlower::buildCatalogJson();
  });
}
