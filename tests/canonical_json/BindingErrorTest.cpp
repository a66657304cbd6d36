//===- tests/canonical_json/BindingErrorTest.cpp --------------------------===//

#include "canonical_json/BindingError.h"

#include "gtest/gtest.h"

#include <system_error>

using namespace llvm;
using namespace qxlower;

TEST(BindingErrorTest, CarriesPrefixAndInvalidArgumentCode) {
  // errorToErrorCode consumes the error, so the message check below needs one of its own.
  Error Err = makeBindingError("maximum depth exceeded");
  std::error_code Code = errorToErrorCode(std::move(Err));
  EXPECT_EQ(Code.value(), 22);
  // Categories are compared by address, since generic_category always returns the same object.
  EXPECT_EQ(&Code.category(), &std::generic_category());

  EXPECT_EQ(toString(makeBindingError("maximum depth exceeded")),
            "QXLOWER-BINDING-JSON: maximum depth exceeded");
}

TEST(BindingErrorTest, MessageIsNeverAFormat) {
  // The percent signs come back unchanged, %% included, which formatting would have shortened to
  // one.
  EXPECT_EQ(toString(makeBindingError("%s %d %% %n")),
            "QXLOWER-BINDING-JSON: %s %d %% %n");
  EXPECT_EQ(toString(makeBindingError(Twine("built ") + "in " + Twine(3) +
                                      " pieces")),
            "QXLOWER-BINDING-JSON: built in 3 pieces");
}
