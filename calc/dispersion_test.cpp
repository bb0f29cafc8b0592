#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "dispersion.h"
#include "number_text.h"

namespace orbisan {
namespace {

struct DispersionCase {
  TDispersionType type;
  double mean;
  const char* stdDev;  // FormatFixed(StdDev, 3, 3)
  const char* zone;    // FormatFixed(Zone50, 3, 3)
  double stdDevNear, zoneNear;
};

void PrintTo(const DispersionCase& c, std::ostream* os) { *os << "type " << c.type << " mean " << c.mean; }

class ComputeDispersionTest : public ::testing::TestWithParam<DispersionCase> {};

TEST_P(ComputeDispersionTest, StoresStdDevAndZone) {
  const DispersionCase& c = GetParam();
  InitBallisticState();
  BallisticState.MeanDispersion = c.mean;
  BallisticState.DispersionType = c.type;
  ComputeDispersion();
  EXPECT_EQ(FormatFixed(BallisticState.StdDev, 3, 3), c.stdDev);
  EXPECT_EQ(FormatFixed(BallisticState.Zone50, 3, 3), c.zone);
  EXPECT_NEAR(BallisticState.StdDev, c.stdDevNear, 1e-8);
  EXPECT_NEAR(BallisticState.Zone50, c.zoneNear, 1e-8);
  EXPECT_EQ(BallisticState.MeanDispersion, c.mean);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComputeDispersionTest,
    ::testing::Values(DispersionCase{dtDistance, 0.3, "0.376", "0.507", 0.375993, 0.50720684},
                      DispersionCase{dtDistance, 0.1, "0.125", "0.169", 0.125331, 0.16906894},
                      DispersionCase{dtDistance, 30, "37.599", "50.721", 37.5993, 50.72068491},
                      DispersionCase{dtMinutes, 0.3, "0.109", "0.148", 0.10937193, 0.14754049},
                      DispersionCase{dtMinutes, 30, "10.937", "14.754", 10.93747067, 14.75442371},
                      DispersionCase{dtMils, 0.3, "0.369", "0.498", 0.36913027, 0.49794917},
                      DispersionCase{dtMils, 30, "36.924", "49.809", 36.92370350, 49.80931909}));

// The distance zone comes from the extended product 1.25331 * m; the angular
// zones from the StdDev already rounded to double.
TEST(ComputeDispersion, ZoneSourceDiffersByMeasure) {
  InitBallisticState();
  BallisticState.MeanDispersion = 0.3;
  ComputeDispersion();
  const long double deviation = 1.25331L * 0.3;
  EXPECT_EQ(BallisticState.Zone50, static_cast<double>(deviation * 2 * 0.67448975L));
  EXPECT_EQ(BallisticState.StdDev, static_cast<double>(deviation));

  BallisticState.DispersionType = dtMils;
  ComputeDispersion();
  const double base = MilsToLinear(0.3);
  EXPECT_EQ(BallisticState.StdDev, static_cast<double>(1.25331L * base));
  EXPECT_EQ(BallisticState.Zone50,
            static_cast<double>(static_cast<long double>(BallisticState.StdDev) * 2 * 0.67448975L));
}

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
  EXPECT_EQ(FormatFixed(BallisticState.StdDev, 3, 3), "0.376");
  EXPECT_EQ(FormatFixed(BallisticState.Zone50, 3, 3), "0.507");
}

INSTANTIATE_TEST_SUITE_P(OutsideTheThree, OtherDispersionTypeTest,
                         ::testing::Values(3, -1, std::numeric_limits<std::int32_t>::max(),
                                           std::numeric_limits<std::int32_t>::min()));

}  // namespace
}  // namespace orbisan
