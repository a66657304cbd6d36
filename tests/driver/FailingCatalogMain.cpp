//===- tests/driver/FailingCatalogMain.cpp - The generator, failing -------===//
//
// The generator with emission failure injected, so that the driver's error
// path can be seen from the outside.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/testing/EmissionFailureInjection.h"
#include "document/CatalogDocument.h"
#include "driver/CatalogDriver.h"

int main() {
  return qxlower::runCatalogDriver([] {
    qxlower::setCanonicalEmissionFailureInjection(true);
    return qxlower::buildCatalogJson();
  });
}
