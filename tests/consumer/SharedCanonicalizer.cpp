// A shared object (a DLL on Windows) built on the installed static library,
// as a Python extension or a Node addon is: it exports one C function and
// carries the library and LLVM Support inside it.
#include "canonical_json/CanonicalJson.h"

#include <cstring>

#ifdef _WIN32
#define CONSUMER_EXPORT extern "C" __declspec(dllexport)
#else
#define CONSUMER_EXPORT extern "C" __attribute__((visibility("default")))
#endif

/// Canonicalizes the \p Length bytes at \p Text into \p Out, which holds
/// \p Capacity bytes. Returns the canonical text's length; on a refusal, the
/// error's message is written there instead and its length returned
/// negated; -1 when the result does not fit.
CONSUMER_EXPORT long consumerCanonicalize(const char *Text, size_t Length,
                                          char *Out, size_t Capacity) {
  qxlower::CanonicalJsonLimits Limits =
      qxlower::CanonicalJsonLimits::unlimited();
  Limits.maxDepth = 8;
  llvm::Expected<std::string> Canonical =
      qxlower::canonicalizeJsonText(llvm::StringRef(Text, Length), Limits);
  // Asked once: an Expected whose error was taken must not be asked again.
  bool Accepted = bool(Canonical);
  std::string Result =
      Accepted ? std::move(*Canonical) : llvm::toString(Canonical.takeError());
  if (Result.empty() || Result.size() > Capacity)
    return -1;
  std::memcpy(Out, Result.data(), Result.size());
  long Written = static_cast<long>(Result.size());
  return Accepted ? Written : -Written;
}
