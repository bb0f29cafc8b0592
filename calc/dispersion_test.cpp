// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "dispersion.h"

namespace orbisan {
namespace {

struct DispersionCase {
  TDispersionType type;
  double mean;
  double stdDev, zone;  // bit for bit
};

void PrintTo(const DispersionCase& c, std::ostream* os) { *os << "type " << c.type << " mean " << c.mean; }

class ComputeDispersionTest : public ::testing::TestWithParam<DispersionCase> {};

TEST_P(ComputeDispersionTest, StoresStdDevAndZone) {
  const DispersionCase& c = GetParam();
  InitBallisticState();
  BallisticState.MeanDispersion = c.mean;
  BallisticState.DispersionType = c.type;
  ComputeDispersion();
  EXPECT_EQ(BallisticState.StdDev, c.stdDev);
  EXPECT_EQ(BallisticState.Zone50, c.zone);
  EXPECT_EQ(BallisticState.MeanDispersion, c.mean);
}

// The published figures, carried to the last bit of the double (as the MPFR
// reference works them out; a tangent one extended unit off changes none of
// them). The distance zone comes from the extended product 1.25331 * m, the
// angular zones from the StdDev already rounded to double: at Minutes 30 the
// other source would give a zone one unit lower in the last place.
INSTANTIATE_TEST_SUITE_P(
    Table, ComputeDispersionTest,
    ::testing::Values(DispersionCase{dtDistance, 0.3, 0.37599299999999997, 0.5072068491435},
                      DispersionCase{dtDistance, 0.1, 0.125331, 0.16906894971450001},
                      DispersionCase{dtDistance, 30, 37.599299999999999, 50.720684914350002},
                      DispersionCase{dtMinutes, 0.3, 0.10937193051848894, 0.14754049214486595},
                      DispersionCase{dtMinutes, 30, 10.937470670835898, 14.754423716808875},
                      DispersionCase{dtMils, 0.3, 0.36913027523622, 0.49794917412301842},
                      DispersionCase{dtMils, 30, 36.923703509690753, 49.809319098650874}));

// Means at which the zone's source shows in the last bit for the other two
// measures: computed from the stored StdDev, the distance zone would be one
// unit lower; computed from the extended product, the mils zone one higher.
INSTANTIATE_TEST_SUITE_P(
    ZoneSource, ComputeDispersionTest,
    ::testing::Values(DispersionCase{dtDistance, 0.12, 0.15039719999999998, 0.2028827396574},
                      DispersionCase{dtMils, 0.12, 0.1476521065082427, 0.19917966481143598}));

TEST(ComputeDispersion, SwitchingBackToDistanceRestoresDistanceResults) {
  InitBallisticState();
  ComputeDispersion();
  const double distanceZone = BallisticState.Zone50;
  BallisticState.DispersionType = dtMinutes;
  ComputeDispersion();
  EXPECT_NE(BallisticState.Zone50, distanceZone);
  BallisticState.DispersionType = dtDistance;
  ComputeDispersion();
  EXPECT_EQ(BallisticState.Zone50, distanceZone);
}

// The state is a plain record that any caller may write: a type other than
// the three keeps the distance results, as if the conversions were absent.
class OtherDispersionTypeTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(OtherDispersionTypeTest, KeepsTheDistanceResults) {
  InitBallisticState();
  BallisticState.MeanDispersion = 0.3;
  ComputeDispersion();
  const double distanceStdDev = BallisticState.StdDev;
  const double distanceZone = BallisticState.Zone50;
  // Mils results in the state first, so that a type that stores nothing shows.
  BallisticState.DispersionType = dtMils;
  ComputeDispersion();

  BallisticState.DispersionType = static_cast<TDispersionType>(GetParam());
  ComputeDispersion();
  EXPECT_EQ(BallisticState.StdDev, distanceStdDev);
  EXPECT_EQ(BallisticState.Zone50, distanceZone);
  EXPECT_EQ(BallisticState.StdDev, 0.37599299999999997);
  EXPECT_EQ(BallisticState.Zone50, 0.5072068491435);
}

INSTANTIATE_TEST_SUITE_P(OutsideTheThree, OtherDispersionTypeTest,
                         ::testing::Values(3, -1, std::numeric_limits<std::int32_t>::max(),
                                           std::numeric_limits<std::int32_t>::min()));

}  // namespace
}  // namespace orbisan
