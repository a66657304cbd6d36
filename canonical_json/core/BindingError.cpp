//===- canonical_json/core/BindingError.cpp - Emitter errors --------------===//

#include "canonical_json/BindingError.h"

#include "llvm/ADT/SmallString.h"

#include <system_error>

using namespace llvm;

// Puts the shared prefix before a message and returns both as one invalid_argument error.
Error qxlower::makeBindingError(const Twine &Message) {
  SmallString<64> Rendered;
  // The message is an argument, not the format, so a '%' in it stays literal.
  return createStringError(std::make_error_code(std::errc::invalid_argument),
                           "%s%s", bindingErrorPrefix.data(),
                           Message.toNullTerminatedStringRef(Rendered).data());
}
