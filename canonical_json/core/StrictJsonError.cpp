//===- canonical_json/core/StrictJsonError.cpp - Reader errors ------------===//

#include "canonical_json/StrictJsonError.h"

#include "canonical_json/BindingError.h"

#include "llvm/Support/raw_ostream.h"

using namespace llvm;
using namespace qxlower;

// Works out line and column from a byte offset once, at construction, so that logging prints
// stored numbers without needing the text.
char StrictJsonError::ID = 0;

StrictJsonError::StrictJsonError(FaultKind Kind, StringRef Text,
                                 uint64_t Offset)
    : faultKind(Kind), byteOffset(Offset) {
  // An Offset past the end of Text counts as its end here, while byteOffset keeps the value given.
  StringRef Before = Text.take_front(Offset);
  size_t LastNewline = Before.rfind('\n');
  lineNumber = Before.count('\n') + 1;
  columnNumber = LastNewline == StringRef::npos ? Before.size() + 1
                                                : Before.size() - LastNewline;
}

void StrictJsonError::log(raw_ostream &OS) const {
  OS << bindingErrorPrefix << fault() << " at byte " << byteOffset << " (line "
     << lineNumber << ", column " << columnNumber << ")";
}

std::error_code StrictJsonError::convertToErrorCode() const {
  return std::make_error_code(std::errc::invalid_argument);
}
