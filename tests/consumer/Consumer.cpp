// Canonicalizes a tree of its own and prints it, or the error.
#include "canonical_json/CanonicalJson.h"

#include "llvm/Support/raw_ostream.h"

int main() {
  llvm::json::Value Tree = llvm::json::Object{
      {"zeta", llvm::json::Array{3, 1e21, "\xC3\xA9\n", nullptr}},
      {"alpha", true},
      {"\xF0\x9F\x98\x80", 0.5},
      {"\xEE\x80\x80", int64_t(9007199254740993)},
  };
  qxlower::CanonicalJsonLimits Limits{1 << 20, 64, 100000, 1 << 18,
                                      1 << 20, 1 << 16, 1 << 12};
  llvm::Expected<std::string> Text = qxlower::canonicalizeJson(Tree, Limits);
  if (!Text) {
    llvm::errs() << llvm::toString(Text.takeError()) << '\n';
    return 1;
  }
  llvm::outs() << *Text << '\n';
  return 0;
}
