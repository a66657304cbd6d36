//===- driver/CatalogDriver.cpp - The generator's run ---------------------===//

#include "driver/CatalogDriver.h"

#include "llvm/Support/raw_ostream.h"

using namespace llvm;

int qxlower::runCatalogDriver(function_ref<Expected<std::string>()> Build) {
  Expected<std::string> Text = Build();
  if (!Text) {
    raw_ostream &Err = errs();
    Err << toString(Text.takeError()) << '\n';
    return 1;
  }
  raw_ostream &Out = outs();
  Out << *Text << '\n';
  return 0;
}
