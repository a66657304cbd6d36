//===- tests/canonical_json/StringScanTest.cpp ----------------------------===//
//
// The string scans of ByteScan.h at each width (32-byte blocks, 16-byte
// blocks, a byte at a time) against findEscapedByte and findUtf8Fault: the
// same stop, and the bytes before it found valid exactly where
// findUtf8Fault finds no fault. Each sequence, valid or not, falls at every
// place of two blocks, and is followed by the end of the text, by a stop,
// or by a stop and bytes that are not UTF-8, which must not count.
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalString.h"
#include "canonical_json/text/ByteScan.h"

#include "gtest/gtest.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace qxlower;
using qxlower::detail::StringScanWidth;

namespace {

TEST(StringScanTest, EveryWidthFindsTheStopAndTheFaultsBeforeIt) {
  const std::string Pieces[] = {
      "",
      "\xC3\xA9",
      "\xE3\x81\x82",
      "\xF0\x9F\x98\x80",
      "\xEF\xBF\xBF",
      "\xED\x9F\xBF",
      "\xF4\x8F\xBF\xBF",
      "\xC3",
      "\xE3\x81",
      "\xF0\x9F\x98",
      "\xC0\xAF",
      "\xC1\xBF",
      "\xE0\x9F\xBF",
      "\xED\xA0\x80",
      "\xF0\x8F\xBF\xBF",
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\x80",
      "\xC3\xA9\x80",
      "\xFF",
      "\x7F",
  };
  const char *const Fillers[] = {"a", "\xC3\xA9", "\xE3\x81\x82",
                                 "\xF0\x9F\x98\x80"};
  const std::string Ends[] = {"",     "\"",     "\\n",    std::string(1, '\0'),
                              "\x1F", "\"\xC3", "\\\x80", "\x01\xFF\xFF"};
  const StringScanWidth Widths[] = {StringScanWidth::Widest,
                                    StringScanWidth::Narrow,
                                    StringScanWidth::Scalar};
  for (const std::string &Piece : Pieces)
    for (const char *Filler : Fillers)
      for (size_t Before = 0; Before <= 70; ++Before)
        for (const std::string &End : Ends) {
          std::string Run;
          while (Run.size() < Before)
            Run += Filler;
          Run += Piece + "bb" + End;
          // A copy of its exact size: a read past it is seen by the
          // sanitizers.
          std::unique_ptr<char[]> Copy(new char[Run.size()]);
          std::copy(Run.begin(), Run.end(), Copy.get());
          const char *First = Copy.get(), *Last = First + Run.size();
          const char *Stop = detail::findEscapedByte(First, Last);
          size_t FaultOffset;
          bool Valid =
              findUtf8Fault(llvm::StringRef(First, Stop - First), FaultOffset)
                  .empty();
          SCOPED_TRACE(testing::Message() << "run: " << Run);
          detail::StringRun Inline = detail::scanStringRun(First, Last);
          EXPECT_EQ(Inline.stop - First, Stop - First);
          EXPECT_EQ(Inline.valid, Valid);
          for (StringScanWidth Width : Widths) {
            SCOPED_TRACE(testing::Message() << "width " << int(Width));
            detail::StringRun Scan =
                detail::scanUtf8StringRun(First, Last, Width);
            EXPECT_EQ(Scan.stop - First, Stop - First);
            EXPECT_EQ(Scan.valid, Valid);
          }
        }
}

} // namespace
