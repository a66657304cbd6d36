//===- canonical_json/StrictJsonReader.cpp - JSON text in -----------------===//

#include "canonical_json/StrictJsonReader.h"

#include "canonical_json/BindingError.h"
#include "canonical_json/CanonicalNumber.h"
#include "canonical_json/CanonicalString.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/ConvertUTF.h"

#include <charconv>
#include <cmath>
#include <system_error>

using namespace llvm;
using namespace qxlower;

namespace {

/// One array or object whose closing bracket is still ahead.
struct OpenContainer {
  OpenContainer(json::Value Container, size_t FirstElement)
      : container(std::move(Container)), firstElement(FirstElement) {}

  /// A json::Array or a json::Object, filled as its values are read.
  json::Value container;
  /// Its elements or members so far, the one being read included.
  uint64_t count = 0;
  /// An array's first element on the reader's element stack.
  size_t firstElement;
  /// Where the value of an object's member being read goes: the member is
  /// in the object from its name on, and no other member is added to this
  /// object (so no entry moves) before its value is read.
  json::Value *pendingValue = nullptr;
};

/// The reader of one text: a cursor, the stack of open containers and the
/// running counts that the limits are held against.
class StrictJsonReader {
public:
  StrictJsonReader(StringRef Text, const CanonicalJsonLimits &Limits)
      : begin(Text.begin()), cursor(Text.begin()), end(Text.end()),
        limits(Limits) {}

  Expected<json::Value> read();

private:
  /// An error with \p Message at the byte \p At points to.
  Error fail(StringRef Message, const char *At) const;

  void skipWhitespace() {
    while (cursor != end && (*cursor == ' ' || *cursor == '\n' ||
                             *cursor == '\r' || *cursor == '\t'))
      ++cursor;
  }

  /// The depth and structural work limits, for a value starting here.
  Error beginValue(uint64_t Depth);
  /// Counts one more element or member of \p Container, starting at \p At,
  /// within its limit.
  Error countElement(OpenContainer &Container, const char *At);
  /// Adds \p Count bytes of canonical text, within maxOutputBytes.
  Error chargeOutput(uint64_t Count, const char *At);
  /// Reads one scalar value into \p Value.
  Error readScalar(json::Value &Value);
  Error readLiteral(StringRef Word, json::Value Literal, json::Value &Value);
  Error readNumber(json::Value &Value);
  /// Reads a string at the cursor (a '"') into \p Out, within the string
  /// limits, and charges its canonical length.
  Error readString(std::string &Out);
  Error readEscape(std::string &Out, uint64_t &Extra);
  /// Four hex digits after "\u", at the cursor.
  Error readHexUnit(const char *Escape, uint16_t &Unit);
  /// Pops the innermost container, its elements moved in, and returns it.
  json::Value closeContainer();
  /// After '{', or after the ',' at \p Comma, in an object: the member
  /// name and its ':'.
  Error readMemberName(OpenContainer &Object, const char *Comma);

  const char *begin;
  const char *cursor;
  const char *end;
  const CanonicalJsonLimits &limits;
  SmallVector<OpenContainer, 16> stack;
  /// The elements read so far of every open array, innermost last: a
  /// json::Array would copy its elements, deeply, each time it grows.
  SmallVector<json::Value, 64> elementStack;
  uint64_t visitedValues = 0;
  uint64_t totalStringBytes = 0;
  uint64_t outputBytes = 0;
};

} // namespace

Error StrictJsonReader::fail(StringRef Message, const char *At) const {
  StringRef Before(begin, At - begin);
  size_t LastNewline = Before.rfind('\n');
  size_t Column = LastNewline == StringRef::npos ? Before.size() + 1
                                                 : Before.size() - LastNewline;
  return makeBindingError(Message + " at byte " + Twine(Before.size()) +
                          " (line " + Twine(Before.count('\n') + 1) +
                          ", column " + Twine(Column) + ")");
}

Error StrictJsonReader::beginValue(uint64_t Depth) {
  if (Depth > limits.maxDepth)
    return fail("maximum depth exceeded", cursor);
  if (++visitedValues > limits.maxStructuralWork)
    return fail("structural work limit exceeded", cursor);
  return Error::success();
}

Error StrictJsonReader::countElement(OpenContainer &Container, const char *At) {
  bool IsObject = Container.container.kind() == json::Value::Object;
  if (Container.count ==
      (IsObject ? limits.maxObjectMembers : limits.maxArrayElements))
    return fail(IsObject ? "object member limit exceeded"
                         : "array element limit exceeded",
                At);
  ++Container.count;
  return Error::success();
}

Error StrictJsonReader::chargeOutput(uint64_t Count, const char *At) {
  if (Count > limits.maxOutputBytes - outputBytes)
    return fail("canonical output byte limit exceeded", At);
  outputBytes += Count;
  return Error::success();
}

Expected<json::Value> StrictJsonReader::read() {
  if (StringRef(begin, end - begin).take_front(3) == "\xEF\xBB\xBF")
    return fail("byte order mark is not allowed", begin);
  while (true) {
    // A value starts here: a scalar, or a container that is opened.
    skipWhitespace();
    if (Error Err = beginValue(stack.size() + 1))
      return Err;
    json::Value Done = nullptr;
    if (cursor != end && (*cursor == '[' || *cursor == '{')) {
      bool IsObject = *cursor == '{';
      if (Error Err = chargeOutput(2, cursor))
        return Err;
      ++cursor;
      stack.emplace_back(IsObject ? json::Value(json::Object())
                                  : json::Value(json::Array()),
                         elementStack.size());
      skipWhitespace();
      char Close = IsObject ? '}' : ']';
      if (cursor == end || *cursor != Close) {
        if (Error Err = countElement(stack.back(), cursor))
          return Err;
        if (IsObject)
          if (Error Err = readMemberName(stack.back(), nullptr))
            return Err;
        continue;
      }
      ++cursor;
      Done = closeContainer();
    } else if (Error Err = readScalar(Done)) {
      return Err;
    }

    // A value is complete: it joins its container, which may be complete in
    // turn, up to the next value to read or the end of the root.
    while (true) {
      skipWhitespace();
      if (stack.empty()) {
        if (cursor != end)
          return fail("unexpected text after the value", cursor);
        return Done;
      }
      OpenContainer &Top = stack.back();
      bool IsObject = Top.container.kind() == json::Value::Object;
      if (IsObject)
        *Top.pendingValue = std::move(Done);
      else
        elementStack.push_back(std::move(Done));

      if (cursor == end)
        return fail("unexpected end of text", cursor);
      if (*cursor == ',') {
        const char *Comma = cursor;
        if (Error Err = countElement(Top, Comma))
          return Err;
        if (Error Err = chargeOutput(1, Comma))
          return Err;
        ++cursor;
        if (IsObject) {
          if (Error Err = readMemberName(Top, Comma))
            return Err;
        } else {
          skipWhitespace();
          if (cursor != end && *cursor == ']')
            return fail("trailing comma", Comma);
        }
        break;
      }
      if (*cursor != (IsObject ? '}' : ']'))
        return fail(IsObject ? "expected ',' or '}'" : "expected ',' or ']'",
                    cursor);
      ++cursor;
      Done = closeContainer();
    }
  }
}

json::Value StrictJsonReader::closeContainer() {
  OpenContainer &Top = stack.back();
  if (json::Array *Elements = Top.container.getAsArray()) {
    Elements->reserve(elementStack.size() - Top.firstElement);
    for (size_t I = Top.firstElement, E = elementStack.size(); I != E; ++I)
      Elements->push_back(std::move(elementStack[I]));
    elementStack.truncate(Top.firstElement);
  }
  json::Value Done = std::move(Top.container);
  stack.pop_back();
  return Done;
}

Error StrictJsonReader::readMemberName(OpenContainer &Object,
                                       const char *Comma) {
  skipWhitespace();
  if (cursor == end)
    return fail("unexpected end of text", cursor);
  if (Comma && *cursor == '}')
    return fail("trailing comma", Comma);
  if (*cursor != '"')
    return fail("expected member name", cursor);
  const char *NameStart = cursor;
  // The name's colon.
  if (Error Err = chargeOutput(1, cursor))
    return Err;
  std::string Name;
  if (Error Err = readString(Name))
    return Err;
  auto Inserted = Object.container.getAsObject()->try_emplace(
      json::ObjectKey(std::move(Name)), nullptr);
  if (!Inserted.second)
    return fail("duplicate member name", NameStart);
  Object.pendingValue = &Inserted.first->second;
  skipWhitespace();
  if (cursor == end)
    return fail("unexpected end of text", cursor);
  if (*cursor != ':')
    return fail("expected ':' after member name", cursor);
  ++cursor;
  return Error::success();
}

Error StrictJsonReader::readScalar(json::Value &Value) {
  if (cursor == end)
    return fail("unexpected end of text", cursor);
  switch (*cursor) {
  case '"': {
    std::string Text;
    if (Error Err = readString(Text))
      return Err;
    Value = std::move(Text);
    return Error::success();
  }
  case 't':
    return readLiteral("true", true, Value);
  case 'f':
    return readLiteral("false", false, Value);
  case 'n':
    return readLiteral("null", nullptr, Value);
  default:
    if (*cursor == '-' || (*cursor >= '0' && *cursor <= '9'))
      return readNumber(Value);
    return fail("unexpected character", cursor);
  }
}

Error StrictJsonReader::readLiteral(StringRef Word, json::Value Literal,
                                    json::Value &Value) {
  if (StringRef(cursor, end - cursor).take_front(Word.size()) != Word)
    return fail("invalid literal", cursor);
  if (Error Err = chargeOutput(Word.size(), cursor))
    return Err;
  cursor += Word.size();
  Value = std::move(Literal);
  return Error::success();
}

static bool isDigit(const char *Byte, const char *End) {
  return Byte != End && *Byte >= '0' && *Byte <= '9';
}

Error StrictJsonReader::readNumber(json::Value &Value) {
  const char *Start = cursor;
  bool Negative = *cursor == '-';
  if (Negative)
    ++cursor;
  if (!isDigit(cursor, end))
    return fail("missing digits in number", cursor);
  // The decimal exponent of the first significant digit, to tell an
  // overflow from an underflow; saturated far beyond binary64's range.
  constexpr int64_t Saturated = int64_t(1) << 40;
  int64_t Magnitude = 0;
  bool Significant = false;
  if (*cursor == '0') {
    ++cursor;
    if (isDigit(cursor, end))
      return fail("leading zero in number", cursor);
  } else {
    Significant = true;
    for (; isDigit(cursor, end); ++cursor)
      Magnitude = std::min(Magnitude + 1, Saturated);
  }
  if (cursor != end && *cursor == '.') {
    ++cursor;
    if (!isDigit(cursor, end))
      return fail("missing digits in number", cursor);
    for (; isDigit(cursor, end); ++cursor) {
      if (Significant)
        continue;
      if (*cursor != '0')
        Significant = true;
      else
        Magnitude = std::max(Magnitude - 1, -Saturated);
    }
  }
  if (cursor != end && (*cursor == 'e' || *cursor == 'E')) {
    ++cursor;
    bool NegativeExponent = cursor != end && *cursor == '-';
    if (cursor != end && (*cursor == '+' || *cursor == '-'))
      ++cursor;
    if (!isDigit(cursor, end))
      return fail("missing digits in number", cursor);
    int64_t Exponent = 0;
    for (; isDigit(cursor, end); ++cursor)
      Exponent = std::min(Exponent * 10 + (*cursor - '0'), Saturated);
    Magnitude += NegativeExponent ? -Exponent : Exponent;
  }

  double Binary64 = 0;
  std::from_chars_result Result =
      std::from_chars(Start, cursor, Binary64, std::chars_format::general);
  if (Result.ptr != cursor)
    return fail("invalid number", Start);
  if (Result.ec == std::errc::result_out_of_range) {
    // Too large for binary64 is refused; too small rounds to zero.
    if (Significant && Magnitude > 0)
      return fail("number out of range", Start);
    Binary64 = Negative ? -0.0 : 0.0;
  } else if (Result.ec != std::errc()) {
    return fail("invalid number", Start);
  }
  if (!std::isfinite(Binary64))
    return fail("number out of range", Start);
  if (Binary64 == 0 && std::signbit(Binary64))
    return fail("negative zero cannot be canonicalized", Start);

  // Finite and not negative zero, as checked above.
  if (Error Err = chargeOutput(
          qxlower::detail::canonicalNumberLengthOf(Binary64), Start))
    return Err;
  Value = Binary64;
  return Error::success();
}

Error StrictJsonReader::readString(std::string &Out) {
  const char *Start = cursor++;
  // Bytes that the canonical form adds for escaped characters.
  uint64_t Extra = 0;
  while (true) {
    // A run of bytes taken as they are, up to a quote, a backslash or a
    // control character.
    const char *Run = cursor;
    cursor = qxlower::detail::findEscapedByte(Run, end);
    size_t FaultOffset;
    StringRef Fault = findUtf8Fault(StringRef(Run, cursor - Run), FaultOffset);
    if (!Fault.empty())
      return fail(Fault, Run + FaultOffset);
    Out.append(Run, cursor - Run);
    if (Out.size() > limits.maxStringBytes)
      return fail("string byte limit exceeded", Start);
    if (cursor == end)
      return fail("unexpected end of text", cursor);
    if (*cursor == '"')
      break;
    if (*cursor != '\\')
      return fail("control character in string", cursor);
    if (Error Err = readEscape(Out, Extra))
      return Err;
    if (Out.size() > limits.maxStringBytes)
      return fail("string byte limit exceeded", Start);
  }
  ++cursor;
  if (Out.size() > limits.maxTotalStringBytes - totalStringBytes)
    return fail("total string byte limit exceeded", Start);
  totalStringBytes += Out.size();
  return chargeOutput(2 + Out.size() + Extra, Start);
}

/// The bytes that the canonical form adds to a character it escapes.
static uint64_t escapeExtra(unsigned char Byte) {
  return qxlower::detail::canonicalByteLength(Byte) - 1;
}

Error StrictJsonReader::readEscape(std::string &Out, uint64_t &Extra) {
  const char *Escape = cursor++;
  if (cursor == end)
    return fail("unexpected end of text", cursor);
  char Decoded;
  switch (*cursor++) {
  case '"':
    Decoded = '"';
    break;
  case '\\':
    Decoded = '\\';
    break;
  case '/':
    Decoded = '/';
    break;
  case 'b':
    Decoded = '\b';
    break;
  case 'f':
    Decoded = '\f';
    break;
  case 'n':
    Decoded = '\n';
    break;
  case 'r':
    Decoded = '\r';
    break;
  case 't':
    Decoded = '\t';
    break;
  case 'u': {
    uint16_t Unit;
    if (Error Err = readHexUnit(Escape, Unit))
      return Err;
    uint32_t CodePoint = Unit;
    if (Unit >= 0xDC00 && Unit <= 0xDFFF)
      return fail("lone surrogate escape", Escape);
    if (Unit >= 0xD800 && Unit <= 0xDBFF) {
      // A high surrogate must be followed by the escape of a low one.
      const char *Low = cursor;
      if (end - cursor < 2 || cursor[0] != '\\' || cursor[1] != 'u')
        return fail("lone surrogate escape", Escape);
      cursor += 2;
      uint16_t LowUnit;
      if (Error Err = readHexUnit(Low, LowUnit))
        return Err;
      if (LowUnit < 0xDC00 || LowUnit > 0xDFFF)
        return fail("lone surrogate escape", Escape);
      CodePoint = 0x10000 + ((uint32_t(Unit) - 0xD800) << 10) +
                  (uint32_t(LowUnit) - 0xDC00);
    }
    char Bytes[4];
    char *Next = Bytes;
    ConvertCodePointToUTF8(CodePoint, Next);
    Out.append(Bytes, Next - Bytes);
    if (CodePoint < 0x80)
      Extra += escapeExtra(CodePoint);
    return Error::success();
  }
  default:
    return fail("invalid escape sequence", Escape);
  }
  Out.push_back(Decoded);
  Extra += escapeExtra(Decoded);
  return Error::success();
}

Error StrictJsonReader::readHexUnit(const char *Escape, uint16_t &Unit) {
  Unit = 0;
  for (int Digit = 0; Digit < 4; ++Digit, ++cursor) {
    if (cursor == end)
      return fail("unexpected end of text", cursor);
    unsigned Value = hexDigitValue(*cursor);
    if (Value == ~0U)
      return fail("invalid unicode escape", Escape);
    Unit = (Unit << 4) | Value;
  }
  return Error::success();
}

Expected<json::Value>
qxlower::parseStrictJson(StringRef Text, const CanonicalJsonLimits &Limits) {
  return StrictJsonReader(Text, Limits).read();
}

Expected<std::string>
qxlower::canonicalizeJsonText(StringRef Text,
                              const CanonicalJsonLimits &Limits) {
  Expected<json::Value> Value = parseStrictJson(Text, Limits);
  if (!Value)
    return Value.takeError();
  return canonicalizeJson(*Value, Limits);
}
