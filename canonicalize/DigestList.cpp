//===- canonicalize/DigestList.cpp - Lines of a digest list ---------------===//

#include "canonicalize/DigestList.h"

#include "llvm/ADT/StringExtras.h"

using namespace llvm;
using namespace qxlower;

/// The algorithm of a digest of \p HexDigits hex digits, or None.
static DigestKind kindOfLength(size_t HexDigits) {
  switch (HexDigits) {
  case 64:
    return DigestKind::Sha256;
  case 96:
    return DigestKind::Sha384;
  case 128:
    return DigestKind::Sha512;
  default:
    return DigestKind::None;
  }
}

/// The algorithm the tagged form names \p Tag, or None.
static DigestKind kindOfTag(StringRef Tag) {
  if (Tag == "SHA256")
    return DigestKind::Sha256;
  if (Tag == "SHA384")
    return DigestKind::Sha384;
  if (Tag == "SHA512")
    return DigestKind::Sha512;
  return DigestKind::None;
}

/// Undoes the escapes of \p Name into \p Out; false for a backslash that
/// starts no escape.
static bool unescape(StringRef Name, std::string &Out) {
  Out.clear();
  for (size_t I = 0; I < Name.size(); ++I) {
    if (Name[I] != '\\') {
      Out += Name[I];
      continue;
    }
    if (++I == Name.size())
      return false;
    switch (Name[I]) {
    case '\\':
      Out += '\\';
      break;
    case 'n':
      Out += '\n';
      break;
    case 'r':
      Out += '\r';
      break;
    default:
      return false;
    }
  }
  return true;
}

/// Takes \p Hex as the digest of \p Entry: hex digits of the length of
/// \p Kind (or, when None, of any digest's length).
static bool takeDigest(StringRef Hex, DigestKind Kind, DigestListEntry &Entry) {
  DigestKind OfLength = kindOfLength(Hex.size());
  if (OfLength == DigestKind::None ||
      (Kind != DigestKind::None && Kind != OfLength))
    return false;
  if (!llvm::all_of(Hex, llvm::isHexDigit))
    return false;
  Entry.kind = OfLength;
  Entry.hex = Hex.lower();
  return true;
}

/// Takes \p Name, backslash-escaped where the line said so, into \p Entry.
static DigestListLine takeName(StringRef Name, bool Escaped,
                               DigestListEntry &Entry) {
  if (!Escaped) {
    Entry.name = Name.str();
    return DigestListLine::Entry;
  }
  return unescape(Name, Entry.name) ? DigestListLine::Entry
                                    : DigestListLine::Malformed;
}

DigestListLine DigestListReader::read(StringRef Line, DigestListEntry &Entry) {
  DigestKind Kind = kind;
  Line.consume_back("\r");
  if (Line.empty() || Line.front() == '#')
    return DigestListLine::Skipped;
  bool Escaped = Line.consume_front("\\");
  // The tagged form: "SHA256 (NAME) = HEX".
  size_t Open = Line.find(" (");
  size_t Close = Line.rfind(") = ");
  if (Open != StringRef::npos && Close != StringRef::npos && Close > Open) {
    DigestKind Tagged = kindOfTag(Line.take_front(Open));
    if (Tagged != DigestKind::None) {
      if (Kind != DigestKind::None && Kind != Tagged)
        return DigestListLine::Malformed;
      StringRef Name = Line.slice(Open + 2, Close);
      if (!takeDigest(Line.drop_front(Close + 4), Tagged, Entry))
        return DigestListLine::Malformed;
      return takeName(Name, Escaped, Entry);
    }
  }
  // "HEX  NAME", "HEX *NAME", or "HEX NAME".
  size_t Space = Line.find(' ');
  if (Space == StringRef::npos ||
      !takeDigest(Line.take_front(Space), Kind, Entry))
    return DigestListLine::Malformed;
  StringRef Name = Line.drop_front(Space + 1);
  if (Name.empty())
    return DigestListLine::Malformed;
  if (Name.front() != ' ' && Name.front() != '*') {
    if (oneSpace == 0)
      return DigestListLine::Malformed;
    oneSpace = 1;
  } else if (oneSpace != 1) {
    oneSpace = 0;
    Name = Name.drop_front();
  }
  if (Name.empty())
    return DigestListLine::Malformed;
  return takeName(Name, Escaped, Entry);
}

std::string qxlower::listedName(StringRef Name) {
  if (!Name.contains('\n'))
    return Name.str();
  std::string Listed = "\\";
  for (char C : Name) {
    if (C == '\\')
      Listed += "\\\\";
    else if (C == '\n')
      Listed += "\\n";
    else
      Listed += C;
  }
  return Listed;
}
