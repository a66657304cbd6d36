//===- tests/support/ExpectedObject.h - An object's text --------*- C++ -*-===//
//
/// \file
/// expectedObjectText: the canonical text that an object of given members
/// must have, its members ordered by the UTF-16 code units of their names,
/// decoded and compared one by one (not by the library's sort).
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_TESTS_SUPPORT_EXPECTEDOBJECT_H
#define QXLOWER_TESTS_SUPPORT_EXPECTEDOBJECT_H

#include "canonical_json/CanonicalString.h"

#include "llvm/Support/Error.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace qxlower {
namespace testsupport {

/// One member: its name, as UTF-8 bytes, and its value's canonical text.
using ExpectedMember = std::pair<std::string, std::string>;

/// The canonical text of an object of \p Members, whose names are distinct
/// and valid UTF-8.
inline std::string
expectedObjectText(const std::vector<ExpectedMember> &Members) {
  std::vector<std::pair<Utf16Units, size_t>> Sorted;
  for (size_t Place = 0; Place != Members.size(); ++Place)
    Sorted.push_back(
        {llvm::cantFail(decodeUtf8ToUtf16(Members[Place].first)), Place});
  std::sort(Sorted.begin(), Sorted.end(), [](const auto &LHS, const auto &RHS) {
    return compareMemberNames(LHS.first, RHS.first);
  });
  std::string Text = "{";
  for (const auto &Entry : Sorted) {
    if (Text.size() > 1)
      Text += ",";
    const ExpectedMember &Member = Members[Entry.second];
    llvm::cantFail(appendCanonicalString(Member.first, Text));
    Text += ":" + Member.second;
  }
  return Text + "}";
}

} // namespace testsupport
} // namespace qxlower

#endif // QXLOWER_TESTS_SUPPORT_EXPECTEDOBJECT_H
