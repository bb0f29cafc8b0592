#include "dispersion.h"

#include <cmath>

#include "extended.h"

namespace orbisan {
namespace {

constexpr long double DeviationFactor = 1.25331L;  // the literal, not sqrt(pi/2)
constexpr long double ZoneFactor = 0.67448975L;
constexpr long double DegreesPerMil = 0.05625L;

double LinearAtRange1000(long double degrees) {
  return static_cast<double>(std::tan(degrees * DegreesToRadians) * 1000);
}

}  // namespace

double MinutesToLinear(double m) { return LinearAtRange1000(m / 60.0L); }

double MilsToLinear(double m) { return LinearAtRange1000(DegreesPerMil * m); }

void ComputeDispersion() {
  TBallisticState& s = BallisticState;
  const long double deviation = DeviationFactor * s.MeanDispersion;
  s.Zone50 = static_cast<double>(deviation * 2 * ZoneFactor);
  s.StdDev = static_cast<double>(deviation);

  double base = 0;
  if (s.DispersionType == dtMinutes) {
    base = MinutesToLinear(s.MeanDispersion);
  } else if (s.DispersionType == dtMils) {
    base = MilsToLinear(s.MeanDispersion);
  } else {
    return;  // dtDistance, or any other value a caller stored: the distance results stand
  }
  s.StdDev = static_cast<double>(DeviationFactor * base);
  // From the stored double, not from the extended product.
  s.Zone50 = static_cast<double>(static_cast<long double>(s.StdDev) * 2 * ZoneFactor);
}

}  // namespace orbisan
