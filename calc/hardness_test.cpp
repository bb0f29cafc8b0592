// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "hardness.h"

namespace orbisan {
namespace {

// Checks TensileToBhn for exact results at table points, between them and outside the span. The
// parameterized cases hold worked figures, while the two plain tests walk TensileTable itself.
struct HardnessCase {
  double tensile;
  double hardness;  // bit for bit
};

void PrintTo(const HardnessCase& c, std::ostream* os) { *os << "tensile " << c.tensile; }

class TensileToBhnTest : public ::testing::TestWithParam<HardnessCase> {};

TEST_P(TensileToBhnTest, Converts) {
  const HardnessCase& c = GetParam();
  const double h = TensileToBhn(c.tensile);
  EXPECT_EQ(h, c.hardness) << "tensile " << c.tensile;
}

// 146450 lies 450 into the 3000 from 146000 to 149000, so it gives 301 + 0.15 * 10 = 302.5; 89999
// and 273001 sit one past either end.
INSTANTIATE_TEST_SUITE_P(
    Table, TensileToBhnTest,
    ::testing::Values(HardnessCase{115000, 237}, HardnessCase{90000, 187},
                      HardnessCase{273000, 500}, HardnessCase{95000, 197},
                      HardnessCase{113500, 234}, HardnessCase{269000, 494.22222222222223},
                      HardnessCase{100000.5, 207.00095}, HardnessCase{105000, 216.5},
                      HardnessCase{146450, 302.5}, HardnessCase{89999, 230},
                      HardnessCase{273001, 230}, HardnessCase{0, 230}));

TEST(TensileToBhn, EveryTablePointGivesItsOwnHardness) {
  for (int i = 0; i < HardnessPoints; ++i) {
    EXPECT_EQ(TensileToBhn(TensileTable[i]), BhnTable[i]) << "point " << i;
  }
}

// The conversion looks for the one interval between two points that holds
// a strength.
TEST(TensileToBhn, TableIsStrictlyAscending) {
  // Strengths between a descending pair would match no interval and fall through to 230.
  for (int i = 0; i + 1 < HardnessPoints; ++i) EXPECT_LT(TensileTable[i], TensileTable[i + 1]) << i;
}

}  // namespace
}  // namespace orbisan
