// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ballistic_state.h"
#include "test_bits.h"

namespace orbisan {
namespace {

// Every field of the state as its bits, in order: bits tell 0.3 from
// 0.30000000000000004 and 0 from -0. The binding names each field, so this
// stops compiling when a field is added and the comparisons would miss it.
std::array<std::string, 10> FieldBits(const TBallisticState& s) {
  const auto& [fCoefficient, mass, thickness, diameter, tensileStrength, obliquity, meanDispersion, zone50, stdDev,
               dispersionType] = s;
  return {DoubleBits(fCoefficient),    DoubleBits(mass),
          DoubleBits(thickness),       DoubleBits(diameter),
          DoubleBits(tensileStrength), DoubleBits(obliquity),
          DoubleBits(meanDispersion),  DoubleBits(zone50),
          DoubleBits(stdDev),          std::to_string(dispersionType)};
}

constexpr std::array<const char*, 10> FieldNames{"FCoefficient",    "Mass",          "Thickness",      "Diameter",
                                                 "TensileStrength", "Obliquity",     "MeanDispersion", "Zone50",
                                                 "StdDev",          "DispersionType"};

void ExpectSameState(const TBallisticState& actual, const TBallisticState& expected, const std::string& why) {
  const std::array<std::string, 10> actualBits = FieldBits(actual);
  const std::array<std::string, 10> expectedBits = FieldBits(expected);
  for (std::size_t i = 0; i < actualBits.size(); ++i)
    EXPECT_EQ(actualBits[i], expectedBits[i]) << FieldNames[i] << ": " << why;
}

struct VLimitCase {
  const char* name;
  double fCoefficient, mass, diameter, thickness, obliquity;
  double velocity;
  bool exact;  // bit for bit, or only to the three decimals quoted
};

void PrintTo(const VLimitCase& c, std::ostream* os) { *os << c.name; }

class ComputeVLimitTest : public ::testing::TestWithParam<VLimitCase> {};

TEST_P(ComputeVLimitTest, GivesVelocity) {
  const VLimitCase& c = GetParam();
  InitBallisticState();
  BallisticState.FCoefficient = c.fCoefficient;
  BallisticState.Mass = c.mass;
  BallisticState.Diameter = c.diameter;
  BallisticState.Thickness = c.thickness;
  BallisticState.Obliquity = c.obliquity;
  const TBallisticState before = BallisticState;
  const double v = ComputeVLimit();
  if (c.exact) {
    EXPECT_EQ(v, c.velocity);
  } else {
    EXPECT_NEAR(v, c.velocity, 0.001);
  }
  ExpectSameState(BallisticState, before, "reading the state must not change it");
}

// Exact halves at obliquity 60 exist only because cos(60 degrees) is carried
// in extended precision, where it rounds to 0.5; double arithmetic gives
// 2937.4999999999995 and shows "2937".
INSTANTIATE_TEST_SUITE_P(
    Figures, ComputeVLimitTest,
    ::testing::Values(VLimitCase{"StartUp", 47000, 15, 3, 3, 0, 1516.9184772645715, true},
                      VLimitCase{"Obliquity30", 47000, 15, 3, 3, 30, 1751.586, false},
                      VLimitCase{"Obliquity60", 47000, 15, 3, 3, 60, 2 * 1516.9184772645715, true},
                      VLimitCase{"Mass99", 47000, 99, 3, 3, 0, 590.459, false},
                      VLimitCase{"Mass2", 47000, 2, 3, 3, 0, 4154.252, false},
                      VLimitCase{"Ratio01", 47000, 15, 3, 0.30000000000000004, 0, 479.691, false},
                      VLimitCase{"Ratio5", 47000, 15, 3, 15, 0, 3391.932, false},
                      VLimitCase{"Mass16At60", 47000, 16, 3, 3, 60, 2937.5, true},
                      VLimitCase{"F47004Mass4At60", 47004, 4, 3, 3, 60, 5875.5, true},
                      VLimitCase{"Mass4", 47000, 4, 3, 3, 0, 2937.5, true},
                      VLimitCase{"F46984Mass4", 46984, 4, 3, 3, 0, 2936.5, true},
                      VLimitCase{"KeptThickness", 47000, 15, 4, 3, 0, 2022.557, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ThicknessCase {
  const char* name;
  double ratio, diameter;
  double thickness;  // bit for bit
};

void PrintTo(const ThicknessCase& c, std::ostream* os) { *os << c.name; }

class ThicknessForTest : public ::testing::TestWithParam<ThicknessCase> {};

TEST_P(ThicknessForTest, GivesThickness) {
  const ThicknessCase& c = GetParam();
  const double thickness = ThicknessFor(c.ratio, c.diameter);
  EXPECT_EQ(thickness, c.thickness);
}

// "3.53" and "1.329" as typed: the product rounded to extended and then to
// double is 4.6913699999999992; one double multiply gives the next double up.
INSTANTIATE_TEST_SUITE_P(
    Products, ThicknessForTest,
    ::testing::Values(ThicknessCase{"TypedRatioRoundedTwice", 3.53, 1.329, 0x1.2c3f67f4dbdf8p+2},
                      ThicknessCase{"Ratio01", 0.1, 3.0, 0.30000000000000004},
                      ThicknessCase{"Diameter33Ratio125", 1.25, 3.3, 4.125},
                      ThicknessCase{"Ratio125AtStartUpDiameter", 1.25, 3.0, 3.75},
                      ThicknessCase{"Ratio5", 5, 3.0, 15},
                      ThicknessCase{"LargestProduct", 5, 5, 25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComputeVLimit, ReturnsANonPositiveDenominatorUnchanged) {
  InitBallisticState();
  BallisticState.Obliquity = 90.5;  // beyond the window's range: cosine below 0
  const double v = ComputeVLimit();
  EXPECT_LT(v, 0);
  EXPECT_GT(v, -1);
}

}  // namespace
}  // namespace orbisan
