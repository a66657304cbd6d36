//===- python/src/CanonicalJsonBridge.cpp - The library in plain types ----===//
//
// Each class holds the library's own object and turns its llvm::Error into
// a Fault once, here; nothing of LLVM crosses to the module's file.
//
//===----------------------------------------------------------------------===//

#include "CanonicalJsonBridge.h"

#include "canonical_json/CanonicalJsonBuilder.h"
#include "canonical_json/FaultKind.h"
#include "canonical_json/JsonLines.h"
#include "canonical_json/JsonTextCanonicalizer.h"
#include "canonical_json/StrictJsonError.h"

using namespace llvm;
using namespace qxlower;
using namespace qxlower::python;

// Copies the limits one by one into the library's own type. A limit added to Settings must be
// added here and in operator== too, or the library keeps its default for it and the caller's value
// is lost.
static CanonicalJsonLimits limitsOf(const Settings &S) {
  CanonicalJsonLimits Limits;
  Limits.maxOutputBytes = S.maxOutputBytes;
  Limits.maxDepth = S.maxDepth;
  Limits.maxStructuralWork = S.maxStructuralWork;
  Limits.maxStringBytes = S.maxStringBytes;
  Limits.maxTotalStringBytes = S.maxTotalStringBytes;
  Limits.maxArrayElements = S.maxArrayElements;
  Limits.maxObjectMembers = S.maxObjectMembers;
  return Limits;
}

// The reader's two switches, apart from the limits because the library takes them as a second
// argument.
static StrictJsonOptions optionsOf(const Settings &S) {
  StrictJsonOptions Options;
  Options.allowNegativeZero = S.allowNegativeZero;
  Options.safeIntegers = S.safeIntegers;
  return Options;
}

// Module.cpp reuses a thread's kept canonicalizer or builder when this returns true, so every
// field has to be compared: one left out would let a call run under an earlier call's settings.
bool Settings::operator==(const Settings &Other) const {
  return maxOutputBytes == Other.maxOutputBytes && maxDepth == Other.maxDepth &&
         maxStructuralWork == Other.maxStructuralWork &&
         maxStringBytes == Other.maxStringBytes &&
         maxTotalStringBytes == Other.maxTotalStringBytes &&
         maxArrayElements == Other.maxArrayElements &&
         maxObjectMembers == Other.maxObjectMembers &&
         allowNegativeZero == Other.allowNegativeZero &&
         safeIntegers == Other.safeIntegers;
}

/// The fault \p Err carries. A StrictJsonError keeps its position.
static Fault faultOf(Error Err) {
  Fault Refusal;
  // A handler for ErrorInfoBase matches every error class, so nothing is left over;
  // handleAllErrors aborts on an error that no handler takes.
  handleAllErrors(std::move(Err), [&](const ErrorInfoBase &Info) {
    std::optional<FaultKind> Kind = faultKind(Info);
    // The fallback must not be empty: the Lines worker in Module.cpp reads an empty kind as its
    // own handler's stop, not as a refusal.
    Refusal.kind = Kind ? faultName(*Kind).str() : "unknown";
    Refusal.message = faultText(Info);
    // isA goes by LLVM's own class ids and so works without RTTI. It has to come before the
    // static_cast below, which checks nothing itself.
    if (!Info.isA<StrictJsonError>())
      return;
    const auto &Positioned = static_cast<const StrictJsonError &>(Info);
    Refusal.positioned = true;
    Refusal.offset = Positioned.offset();
    Refusal.line = Positioned.line();
    Refusal.column = Positioned.column();
  });
  return Refusal;
}

//===----------------------------------------------------------------------===//
// TextCanonicalizer
//===----------------------------------------------------------------------===//

struct TextCanonicalizer::Impl {
  // Limits and options are fixed when the object is made; other settings need another object.
  explicit Impl(const Settings &S) : canonicalizer(limitsOf(S), optionsOf(S)) {}
  JsonTextCanonicalizer canonicalizer;
  /// The size of the canonical text read last.
  size_t length = 0;
};

TextCanonicalizer::TextCanonicalizer(const Settings &S)
    : settingsValue(S), impl(std::make_unique<Impl>(S)) {}
// Defined here, where Impl is complete: the header only declares it, and unique_ptr needs the
// whole type to delete it.
TextCanonicalizer::~TextCanonicalizer() = default;

bool TextCanonicalizer::read(std::string_view Text, size_t &Length,
                             Fault &Refusal) {
  Expected<size_t> Read =
      impl->canonicalizer.read(StringRef(Text.data(), Text.size()));
  if (!Read) {
    Refusal = faultOf(Read.takeError());
    return false;
  }
  // The size is kept as well as returned, since write gets only a pointer. A refused read leaves
  // the earlier size in place, so write may follow only a read that returned true.
  Length = impl->length = *Read;
  return true;
}

// Room must hold at least the Length bytes that read gave; nothing here checks it.
void TextCanonicalizer::write(char *Room) {
  impl->canonicalizer.write(MutableArrayRef<char>(Room, impl->length));
}

bool TextCanonicalizer::canonicalize(std::string_view Text,
                                     std::string_view &Out, Fault &Refusal) {
  Expected<StringRef> Canonical =
      impl->canonicalizer.canonicalize(StringRef(Text.data(), Text.size()));
  if (!Canonical) {
    Refusal = faultOf(Canonical.takeError());
    return false;
  }
  // A view of the library's memory, not a copy, so the caller has to copy the bytes before it uses
  // this object again.
  Out = std::string_view(Canonical->data(), Canonical->size());
  return true;
}

// Makes the canonical text and compares it with the input. The settings count too: a text beyond a
// limit gives false, and the reason is dropped.
bool TextCanonicalizer::isCanonical(std::string_view Text) {
  std::string_view Canonical;
  Fault Refusal;
  if (!canonicalize(Text, Canonical, Refusal))
    return false;
  // As --check judges a file: the canonical text, or it and one LF.
  std::string_view Rest = Text;
  // substr stops at the end of the text, so an input shorter than its canonical text compares
  // unequal. For {"a": 1} the canonical text is {"a":1}, and the sixth byte, a space, already
  // differs.
  if (Rest.substr(0, Canonical.size()) != Canonical)
    return false;
  // The comparison above proved that this many bytes are there. After {"a":1} and one LF, Rest is
  // that LF and the answer is true; with two LFs it is false.
  Rest.remove_prefix(Canonical.size());
  return Rest.empty() || Rest == "\n";
}

//===----------------------------------------------------------------------===//
// ValueBuilder
//===----------------------------------------------------------------------===//

struct ValueBuilder::Impl {
  explicit Impl(const Settings &S) : builder(limitsOf(S), optionsOf(S)) {}
  CanonicalJsonBuilder builder;
  /// The first error, kept until reset(): the builder repeats it, so the
  /// walk stops at the first false.
  bool failed = false;
};

ValueBuilder::ValueBuilder(const Settings &S)
    : settingsValue(S), impl(std::make_unique<Impl>(S)) {}
ValueBuilder::~ValueBuilder() = default;

/// Keeps the refusal \p Err, the first one only; returns false. Out of
/// line: every piece of a value passes keep, nearly all with success.
LLVM_ATTRIBUTE_NOINLINE static bool keepFault(Error Err, bool &Failed,
                                              Fault &Refusal) {
  // Later errors are only consumed, as an llvm::Error must not be dropped unhandled; fault() goes
  // on telling the first cause.
  if (!Failed)
    Refusal = faultOf(std::move(Err));
  else
    consumeError(std::move(Err));
  Failed = true;
  return false;
}

/// Takes \p Err: true for success, else false with the refusal kept.
static inline bool keep(Error Err, bool &Failed, Fault &Refusal) {
  if (LLVM_LIKELY(!Err))
    return true;
  return keepFault(std::move(Err), Failed, Refusal);
}

// The pattern of all the calls below: hand the piece to the library, then let keep turn its Error
// into a bool and a stored fault.
bool ValueBuilder::beginObject() {
  return keep(impl->builder.beginObject(), impl->failed, refusal);
}
bool ValueBuilder::endObject() {
  return keep(impl->builder.endObject(), impl->failed, refusal);
}
bool ValueBuilder::beginArray() {
  return keep(impl->builder.beginArray(), impl->failed, refusal);
}
bool ValueBuilder::endArray() {
  return keep(impl->builder.endArray(), impl->failed, refusal);
}
bool ValueBuilder::memberName(std::string_view Utf8) {
  return keep(impl->builder.memberName(StringRef(Utf8.data(), Utf8.size())),
              impl->failed, refusal);
}
bool ValueBuilder::memberName(const uint16_t *Utf16, size_t Size) {
  return keep(impl->builder.memberName(ArrayRef<uint16_t>(Utf16, Size)),
              impl->failed, refusal);
}
bool ValueBuilder::string(std::string_view Utf8) {
  return keep(impl->builder.string(StringRef(Utf8.data(), Utf8.size())),
              impl->failed, refusal);
}
bool ValueBuilder::string(const uint16_t *Utf16, size_t Size) {
  return keep(impl->builder.string(ArrayRef<uint16_t>(Utf16, Size)),
              impl->failed, refusal);
}
bool ValueBuilder::memberNameOfCodePoints(const uint8_t *Points, size_t Size) {
  return keep(
      impl->builder.memberNameOfCodePoints(ArrayRef<uint8_t>(Points, Size)),
      impl->failed, refusal);
}
// These units are whole code points, not UTF-16. The pair D83D DE00 is one character to memberName
// but two surrogates here, which are refused; hence the separate name for the same parameter
// types.
bool ValueBuilder::memberNameOfCodePoints(const uint16_t *Points, size_t Size) {
  return keep(
      impl->builder.memberNameOfCodePoints(ArrayRef<uint16_t>(Points, Size)),
      impl->failed, refusal);
}
bool ValueBuilder::memberNameOfCodePoints(const uint32_t *Points, size_t Size) {
  return keep(
      impl->builder.memberNameOfCodePoints(ArrayRef<uint32_t>(Points, Size)),
      impl->failed, refusal);
}
// One byte is one code point up to U+00FF, not UTF-8: E9 stands for U+00E9, whose UTF-8 form is C3
// A9.
bool ValueBuilder::stringOfCodePoints(const uint8_t *Points, size_t Size) {
  return keep(impl->builder.stringOfCodePoints(ArrayRef<uint8_t>(Points, Size)),
              impl->failed, refusal);
}
bool ValueBuilder::stringOfCodePoints(const uint16_t *Points, size_t Size) {
  return keep(
      impl->builder.stringOfCodePoints(ArrayRef<uint16_t>(Points, Size)),
      impl->failed, refusal);
}
bool ValueBuilder::stringOfCodePoints(const uint32_t *Points, size_t Size) {
  return keep(
      impl->builder.stringOfCodePoints(ArrayRef<uint32_t>(Points, Size)),
      impl->failed, refusal);
}
bool ValueBuilder::number(double Value) {
  return keep(impl->builder.number(Value), impl->failed, refusal);
}
// Kept apart from number so that the library sees the exact value: as a double, 9007199254740993
// would already have become 9007199254740992.
bool ValueBuilder::integer(int64_t Value) {
  return keep(impl->builder.integer(Value), impl->failed, refusal);
}
bool ValueBuilder::integerText(std::string_view Digits) {
  return keep(impl->builder.numberText(StringRef(Digits.data(), Digits.size())),
              impl->failed, refusal);
}
bool ValueBuilder::boolean(bool Value) {
  return keep(impl->builder.boolean(Value), impl->failed, refusal);
}
bool ValueBuilder::null() {
  return keep(impl->builder.null(), impl->failed, refusal);
}

bool ValueBuilder::finish(std::string_view &Out) {
  Expected<StringRef> Text = impl->builder.finish();
  // Goes through keep as well, so a fault from an earlier piece is not replaced by the one finish
  // reports. Out is left untouched.
  if (!Text)
    return keep(Text.takeError(), impl->failed, refusal);
  Out = std::string_view(Text->data(), Text->size());
  return true;
}

// All three must be cleared together. With failed still set, keepFault would discard the next
// value's first error and fault() would be empty.
void ValueBuilder::reset() {
  impl->builder.reset();
  impl->failed = false;
  refusal = Fault();
}

//===----------------------------------------------------------------------===//
// LinesCanonicalizer
//===----------------------------------------------------------------------===//

struct LinesCanonicalizer::Impl {
  explicit Impl(const Settings &S) : lines(limitsOf(S), optionsOf(S)) {}
  JsonLinesCanonicalizer lines;
};

LinesCanonicalizer::LinesCanonicalizer(const Settings &S)
    : impl(std::make_unique<Impl>(S)) {}
LinesCanonicalizer::~LinesCanonicalizer() = default;

namespace {
/// What a call of feed or finish hands the library's handlers.
struct LineCall {
  LinesCanonicalizer::RecordHandler onRecord;
  void *context;
  // Refers to the caller's own Fault, so what the handlers write there is what the caller of feed
  // or finish sees.
  Fault &refusal;
  /// Set when the caller's handler stopped the stream.
  bool stopped = false;
};
} // namespace

/// Runs \p Step with handlers that pass records on and turn the first
/// refused record into its fault, placed in the whole input: the record's
/// error counts within its line, which is line Line.number of the input.
template <typename StepT> static bool runLines(LineCall &Call, StepT Step) {
  auto OnRecord = [&](const JsonLine &, StringRef Record) -> Error {
    if (Call.onRecord(Call.context,
                      std::string_view(Record.data(), Record.size())))
      return Error::success();
    Call.stopped = true;
    // This error serves only to halt the library; its text is discarded below, and stopped carries
    // the meaning.
    return createStringError(std::errc::interrupted, "stopped");
  };
  auto OnFault = [&](const JsonLine &Line, Error Err) -> Error {
    Call.refusal = faultOf(std::move(Err));
    Call.refusal.offset += Line.offset;
    Call.refusal.line = Line.number;
    return createStringError(std::errc::invalid_argument, "refused");
  };
  Error Err = Step(OnRecord, OnFault);
  if (!Err)
    return true;
  consumeError(std::move(Err));
  // An empty kind is how the caller tells its own handler's stop from a refusal, so anything left
  // in the Fault is cleared.
  if (Call.stopped)
    Call.refusal = Fault();
  return false;
}

bool LinesCanonicalizer::feed(std::string_view Block, RecordHandler OnRecord,
                              void *Context, Fault &Refusal) {
  LineCall Call{OnRecord, Context, Refusal};
  return runLines(Call, [&](auto &Record, auto &Refused) {
    return impl->lines.feed(StringRef(Block.data(), Block.size()), Record,
                            Refused);
  });
}

bool LinesCanonicalizer::finish(RecordHandler OnRecord, void *Context,
                                Fault &Refusal) {
  LineCall Call{OnRecord, Context, Refusal};
  // The last line takes the same handlers, so its fault is placed in the whole input just as in
  // feed.
  return runLines(Call, [&](auto &Record, auto &Refused) {
    return impl->lines.finish(Record, Refused);
  });
}
