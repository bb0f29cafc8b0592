// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arithmetic_fault.h"
#include "number_text.h"
#include "test_bits.h"

namespace orbisan {
namespace {

// Runs ValidateNumber on texts paired with a range and checks the verdict and the number it
// writes. Table rows go through one parameterised test. Texts whose digits pass the double range
// have a separate test, because there the call throws instead of giving a verdict.
struct ValidateCase {
  std::string text;
  double min;
  double max;
  bool ok;
  double value;
};

void PrintTo(const ValidateCase& c, std::ostream* os) {
  *os << '"' << c.text.substr(0, 60) << "\" in [" << c.min << ", " << c.max << ']';
}

class ValidateNumberTest : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateNumberTest, AcceptsOrRejects) {
  const ValidateCase& c = GetParam();
  // Both outputs start at values the row does not expect, so a call that left either unwritten
  // would fail.
  double value = 12345;
  bool ok = !c.ok;
  ValidateNumber(c.text, value, ok, c.min, c.max);
  EXPECT_EQ(ok, c.ok);
  // Compared as bits because == would take -0 for 0.
  EXPECT_EQ(DoubleBits(value), DoubleBits(c.value));
}

// The range applies after narrowing: 60.0000000000000001 becomes the double 60 and passes, while
// 60.000000000001 stays above it. 1e6000 is already infinite when parsed, so it is rejected
// without a fault.
INSTANTIATE_TEST_SUITE_P(
    Fields, ValidateNumberTest,
    ::testing::Values(
        ValidateCase{"", 0, 60, true, 0}, ValidateCase{"", 10000, 90000, false, 0},
        ValidateCase{"60", 0, 60, true, 60}, ValidateCase{"60.0000000000000001", 0, 60, true, 60},
        ValidateCase{"60.000000000001", 0, 60, false, 0}, ValidateCase{".", 0, 60, true, 0},
        ValidateCase{"-0", 0, 60, true, -0.0}, ValidateCase{"0.1", 0.1, 5, true, 0.1},
        ValidateCase{".1", 0.1, 30, true, 0.1}, ValidateCase{"0.09999999999999999", 0.1, 5, false, 0},
        ValidateCase{"0.099999999999999999", 0.1, 5, true, 0.1}, ValidateCase{" 45", 0, 60, true, 45},
        ValidateCase{"45 ", 0, 60, false, 0}, ValidateCase{"9e4", 10000, 90000, true, 90000},
        ValidateCase{"10000", 10000, 90000, true, 10000}, ValidateCase{"9999", 10000, 90000, false, 0},
        ValidateCase{"90001", 10000, 90000, false, 0}, ValidateCase{"1e6000", 0, 60, false, 0},
        ValidateCase{"-1e6000", -1e308, 0, false, 0}, ValidateCase{"x", 0, 60, false, 0},
        ValidateCase{"1.7976931348623158e308", 0, 60, false, 0}, ValidateCase{"1e-400", 0, 60, true, 0},
        ValidateCase{"-", 0, 60, false, 0}));

TEST(ValidateNumber, NarrowingOverflowFaultsBeforeAnyOtherTest) {
  // Finite as extended values, infinite as doubles: 400 sevens make about 7.8e399. The last two
  // are also malformed, yet fault before they can be rejected.
  const std::string texts[] = {"1e400", "-1e400", "1.7976931348623159e308", std::string(400, '7') + "x",
                               std::string(310, '1') + " "};
  for (const std::string& text : texts) {
    double value = 1;
    bool ok = true;
    try {
      ValidateNumber(text, value, ok, 0, 60);
      ADD_FAILURE() << "no fault for \"" << text.substr(0, 40) << "\"";
    } catch (const ArithmeticFault& fault) {
      EXPECT_EQ(fault.Kind(), FaultKind::fkOverflow);
    }
  }
}

}  // namespace
}  // namespace orbisan
