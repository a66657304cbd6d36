//===- driver/CatalogDriver.cpp - The generator's run ---------------------===//

#include "driver/CatalogDriver.h"

#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdlib>

using namespace llvm;

/// Ends the process with status 1 after LLVM's own "LLVM ERROR: <reason>"
/// line. outs() reports a failed write this way when it is destroyed at
/// exit, and some LLVM releases would abort() there instead of exiting.
static void exitOnFatalError(void *, const char *Reason, bool) {
  // errs() may already be destroyed at this point; use a stream of our own.
  raw_fd_ostream Err(2, /*shouldClose=*/false, /*unbuffered=*/true);
  Err << "LLVM ERROR: " << Reason << '\n';
  std::_Exit(1);
}

int qxlower::runCatalogDriver(function_ref<Expected<std::string>()> Build) {
  install_fatal_error_handler(exitOnFatalError);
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
