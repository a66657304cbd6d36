//===- canonical_json/core/FaultKind.cpp - Faults by kind -----------------===//

#include "canonical_json/FaultKind.h"

#include "canonical_json/BindingError.h"
#include "canonical_json/StrictJsonError.h"
#include "canonical_json/core/Faults.h"

#include <iterator>
#include <system_error>

using namespace llvm;
using namespace qxlower;

namespace {

/// A row of the table of faults.
struct FaultEntry {
  FaultKind kind;
  StringLiteral name;
  StringLiteral message;
};

} // namespace

/// Every fault, in the order of FaultKind: the rows of QXLOWER_FAULTS.
static constexpr FaultEntry Faults[] = {
#define QXLOWER_FAULT_ENTRY(Kind, Constant, Name, Message)                     \
  {FaultKind::Kind, Name, fault::Constant},
    QXLOWER_FAULTS(QXLOWER_FAULT_ENTRY)
#undef QXLOWER_FAULT_ENTRY
};

/// Whether each row stands at the place of its kind.
static constexpr bool inKindOrder() {
  for (size_t I = 0; I != std::size(Faults); ++I)
    if (size_t(Faults[I].kind) != I)
      return false;
  return true;
}
static_assert(inKindOrder(), "the table of faults follows FaultKind");
static_assert(std::size(Faults) ==
                  size_t(FaultKind::InvalidBuilderSequence) + 1,
              "every FaultKind has a row");

StringRef qxlower::faultName(FaultKind Kind) {
  return Faults[size_t(Kind)].name;
}

StringRef qxlower::faultMessage(FaultKind Kind) {
  return Faults[size_t(Kind)].message;
}

std::optional<FaultKind> qxlower::faultKindOfMessage(StringRef Message) {
  for (const FaultEntry &Entry : Faults)
    if (Entry.message == Message)
      return Entry.kind;
  return std::nullopt;
}

/// The message of a StringError of the library after its prefix, or none.
static std::optional<std::string> libraryMessage(const ErrorInfoBase &Error) {
  if (!Error.isA<StringError>() ||
      Error.convertToErrorCode() !=
          std::make_error_code(std::errc::invalid_argument))
    return std::nullopt;
  std::string Text = Error.message();
  StringRef Message(Text);
  if (!Message.consume_front(bindingErrorPrefix))
    return std::nullopt;
  return Message.str();
}

std::optional<FaultKind> qxlower::faultKind(const ErrorInfoBase &Error) {
  if (Error.isA<StrictJsonError>())
    return static_cast<const StrictJsonError &>(Error).kind();
  if (std::optional<std::string> Message = libraryMessage(Error))
    return faultKindOfMessage(*Message);
  return std::nullopt;
}

std::string qxlower::faultText(const ErrorInfoBase &Error) {
  if (std::optional<FaultKind> Kind = faultKind(Error))
    return faultMessage(*Kind).str();
  return Error.message();
}
