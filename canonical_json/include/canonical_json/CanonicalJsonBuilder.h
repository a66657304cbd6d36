//===- canonical_json/CanonicalJsonBuilder.h - Values in --------*- C++ -*-===//
//
/// \file
/// The value road: CanonicalJsonBuilder, the canonical text of a value that
/// the caller holds in a form of its own (a Python object, a JavaScript
/// value), fed to it value by value, in the order of the value's text.
///
/// The builder fills the text road's compact document under the seven limits
/// and StrictJsonOptions, and refuses as the strict reader does: a repeated
/// member name ("duplicate member name", when its object ends), a string or
/// name that is not strict UTF-8, or, given as UTF-16, holds a lone surrogate
/// ("invalid Unicode scalar value"), negative zero ("negative zero cannot be
/// canonicalized", unless allowed), a NaN or an infinity ("non-finite number
/// cannot be canonicalized"), an integer beyond 2^53 - 1 under safeIntegers.
/// It then writes the canonical text with the text road's writer: members in
/// UTF-16 order, numbers in ECMAScript form, strings with minimal escapes,
/// the same bytes that canonicalizeJsonText gives for the same value's text.
///
/// \code
///   qxlower::CanonicalJsonBuilder Builder(
///       qxlower::CanonicalJsonLimits::unlimited());
///   if (Error E = Builder.beginObject()) return E;
///   if (Error E = Builder.memberName("b")) return E;
///   if (Error E = Builder.number(1.5)) return E;
///   if (Error E = Builder.endObject()) return E;
///   llvm::Expected<llvm::StringRef> Text = Builder.finish(); // {"b":1.5}
/// \endcode
///
/// A call out of place (a value where a member name is due, a name outside
/// an object, an end that closes nothing or the other kind, a second root)
/// fails with "builder calls do not form one JSON value".
///
/// Every error is a StringError of makeBindingError with no position (its
/// kind by faultKind); the first one leaves the builder failed until
/// finish() or reset(), and every later call returns that same fault again,
/// so a caller may check only finish(). The limits are held as the strict
/// reader holds them for the value's text: the output byte limit against
/// the exact canonical length, the depth and structural work limits as each
/// value begins, the string limits on each name and string, an array's or
/// object's limit as each element or member is added.
///
/// Cost: 16 bytes a value and member name and 4 more a member name, 24 a
/// level of nesting, the bytes of strings and names (and their quotes; for
/// one given as code points, room for its longest UTF-8 form when that is
/// at most 4 KiB), and the text; no
/// native stack per level, so a value nested a million deep is built as a
/// shallow one.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_CANONICALJSONBUILDER_H
#define QXLOWER_CANONICAL_JSON_CANONICALJSONBUILDER_H

#include "canonical_json/CanonicalJsonLimits.h"
#include "canonical_json/StrictJsonOptions.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <cstdint>
#include <memory>

namespace qxlower {

/// Builds one value after another, each from its pieces. Not shared between
/// threads: give each thread its own. Its room (nodes, decoded strings,
/// output) is kept from value to value, so a warm builder allocates nothing
/// for a small value.
class CanonicalJsonBuilder {
public:
  explicit CanonicalJsonBuilder(const CanonicalJsonLimits &Limits,
                                const StrictJsonOptions &Options = {});
  ~CanonicalJsonBuilder();
  CanonicalJsonBuilder(CanonicalJsonBuilder &&);
  CanonicalJsonBuilder &operator=(CanonicalJsonBuilder &&);

  /// Opens an object or an array, as the root, an array's element or the
  /// value of the member just named. Fails with "maximum depth exceeded"
  /// and "structural work limit exceeded" as the reader does.
  llvm::Error beginObject();
  llvm::Error beginArray();
  /// Closes the innermost open object or array. An object's members are
  /// sorted here, and a repeated name refused.
  llvm::Error endObject();
  llvm::Error endArray();

  /// Names the next member of the innermost open object, from its UTF-8
  /// bytes or its UTF-16 code units. The bytes are copied.
  llvm::Error memberName(llvm::StringRef Utf8);
  llvm::Error memberName(llvm::ArrayRef<uint16_t> Utf16);

  /// A string value, from its UTF-8 bytes or its UTF-16 code units. The
  /// bytes are copied.
  llvm::Error string(llvm::StringRef Utf8);
  llvm::Error string(llvm::ArrayRef<uint16_t> Utf16);

  /// A member name and a string value from their code points, for a caller
  /// that holds a string as one unit of 1, 2 or 4 bytes a code point (a
  /// Python str): written as UTF-8 into the builder's room and measured in
  /// one pass, with no copy. A surrogate code point, which such a string may
  /// hold alone or beside another, is refused ("invalid Unicode scalar
  /// value", after the string limits, as its UTF-8-like bytes would be).
  llvm::Error memberNameOfCodePoints(llvm::ArrayRef<uint8_t> Points);
  llvm::Error memberNameOfCodePoints(llvm::ArrayRef<uint16_t> Points);
  llvm::Error memberNameOfCodePoints(llvm::ArrayRef<uint32_t> Points);
  llvm::Error stringOfCodePoints(llvm::ArrayRef<uint8_t> Points);
  llvm::Error stringOfCodePoints(llvm::ArrayRef<uint16_t> Points);
  llvm::Error stringOfCodePoints(llvm::ArrayRef<uint32_t> Points);

  /// A number, from its binary64 value.
  llvm::Error number(double Value);
  /// An integer, written as its nearest binary64 value; refused beyond
  /// 2^53 - 1 in magnitude under safeIntegers.
  llvm::Error integer(int64_t Value);
  /// A number from its JSON number text, read exactly as the strict reader
  /// reads a number token, with its faults ("leading zero in number",
  /// "number out of range" beyond binary64, ...), safeIntegers held to the
  /// token: for integers beyond 64 bits, or a decimal a caller holds as
  /// text. Anything but one number token, without space around it, fails
  /// with the reader's fault or "invalid number".
  llvm::Error numberText(llvm::StringRef Text);

  /// true, false and null.
  llvm::Error boolean(bool Value);
  llvm::Error null();

  /// Ends the value: returns its canonical text, which stays valid until the
  /// next finish(), and makes the builder ready for the next value, whether
  /// it succeeds or fails. Fails with the first fault met, or with "builder
  /// calls do not form one JSON value" when no value, or an unfinished one,
  /// was given.
  llvm::Expected<llvm::StringRef> finish();

  /// Forgets the value being built and any fault, keeping the room.
  void reset();

private:
  struct State;
  std::unique_ptr<State> state;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_CANONICALJSONBUILDER_H
