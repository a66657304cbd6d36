//===- tests/support/BuilderReplay.h - Texts through builder ----*- C++ -*-===//
//
/// \file
/// replay: a valid JSON text fed to CanonicalJsonBuilder token by token, in
/// text order (its member order and repeated names kept), so that the
/// value road can be compared with the text road and with the oracles on
/// the same texts.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_TESTS_SUPPORT_BUILDERREPLAY_H
#define QXLOWER_TESTS_SUPPORT_BUILDERREPLAY_H

#include "canonical_json/CanonicalJsonBuilder.h"
#include "canonical_json/StrictJsonReader.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/ConvertUTF.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/JSON.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace qxlower {
namespace testsupport {

/// How a replay gives strings and numbers to the builder.
enum class Feed { Utf8AndText, Utf16AndBinary64 };

/// The UTF-16 code units of \p Utf8.
inline llvm::SmallVector<uint16_t, 16> utf16Of(llvm::StringRef Utf8) {
  using namespace llvm;
  SmallVector<UTF16, 16> Units;
  if (!convertUTF8ToUTF16String(Utf8, Units))
    Units.clear();
  return SmallVector<uint16_t, 16>(Units.begin(), Units.end());
}

/// Feeds the valid JSON text \p Text to \p Builder token by token, in text
/// order, and returns the builder's result: its text, or its error's text.
inline std::string replay(CanonicalJsonBuilder &Builder, llvm::StringRef Text,
                          Feed How) {
  using namespace llvm;
  Error Err = Error::success();
  size_t At = 0;
  auto SkipSpace = [&] {
    while (At < Text.size() && StringRef(" \t\r\n,:").contains(Text[At]))
      ++At;
  };
  while (true) {
    SkipSpace();
    if (At == Text.size())
      break;
    char Byte = Text[At];
    // Checked at once, so that a step's own error may take its place (an
    // unchecked Error, success too, must not be overwritten).
    Error Step = Error::success();
    consumeError(std::move(Step));
    if (Byte == '{' || Byte == '[' || Byte == '}' || Byte == ']') {
      ++At;
      Step = Byte == '{'   ? Builder.beginObject()
             : Byte == '[' ? Builder.beginArray()
             : Byte == '}' ? Builder.endObject()
                           : Builder.endArray();
    } else if (Byte == '"') {
      size_t End = At + 1;
      while (Text[End] != '"')
        End += Text[End] == '\\' ? 2 : 1;
      // Decoded by the strict reader: LLVM 14's json::parse joins some
      // surrogate pairs wrongly ("\uDAEC\uDE45" as U+BB245).
      Expected<json::Value> Decoded = parseStrictJson(
          Text.slice(At, End + 1), CanonicalJsonLimits::unlimited());
      if (!Decoded)
        return "replay: " + toString(Decoded.takeError());
      std::string Utf8 = Decoded->getAsString()->str();
      At = End + 1;
      size_t After = At;
      while (After < Text.size() && StringRef(" \t\r\n").contains(Text[After]))
        ++After;
      bool IsName = After < Text.size() && Text[After] == ':';
      if (How == Feed::Utf8AndText)
        Step = IsName ? Builder.memberName(StringRef(Utf8))
                      : Builder.string(StringRef(Utf8));
      else
        Step = IsName ? Builder.memberName(ArrayRef<uint16_t>(utf16Of(Utf8)))
                      : Builder.string(ArrayRef<uint16_t>(utf16Of(Utf8)));
    } else if (Byte == 't' || Byte == 'f' || Byte == 'n') {
      Step = Byte == 'n' ? Builder.null() : Builder.boolean(Byte == 't');
      At += Byte == 'f' ? 5 : 4;
    } else {
      size_t End = Text.find_first_not_of("-+.eE0123456789", At);
      StringRef Token = Text.slice(At, End);
      At = std::min(End, Text.size());
      Step = How == Feed::Utf8AndText
                 ? Builder.numberText(Token)
                 : Builder.number(std::strtod(Token.str().c_str(), nullptr));
    }
    // Only the first fault counts; the builder repeats it.
    if (Step && !Err)
      Err = std::move(Step);
    else
      consumeError(std::move(Step));
  }
  Expected<StringRef> Result = Builder.finish();
  if (Err) {
    std::string First = toString(std::move(Err));
    std::string Finished = Result ? "success" : toString(Result.takeError());
    if (Finished != First)
      return "finish gave \"" + Finished + "\" after \"" + First + "\"";
    return First;
  }
  return Result ? Result->str() : toString(Result.takeError());
}

} // namespace testsupport
} // namespace qxlower

#endif // QXLOWER_TESTS_SUPPORT_BUILDERREPLAY_H
