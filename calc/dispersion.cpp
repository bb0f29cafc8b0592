// SPDX-License-Identifier: GPL-3.0-or-later
#include "dispersion.h"

#include "extended.h"

namespace orbisan {
namespace {

// The extended values nearest the decimals 1.25331 (the literal, not
// sqrt(pi/2)), 0.67448975 and 0.05625.
const Extended DeviationFactor = Extended::FromBits({0x3FFF, 0xA06C764ADFF822BC});
const Extended ZoneFactor = Extended::FromBits({0x3FFE, 0xACAB5C39BCBA3012});
const Extended DegreesPerMil = Extended::FromBits({0x3FFA, 0xE666666666666666});

double LinearAtRange1000(Extended degrees) {
  return (Tan(degrees * DegreesToRadians()) * Extended::FromUnsigned(1000)).ToDouble();
}

}  // namespace

double MinutesToLinear(double m) { return LinearAtRange1000(Extended(m) / Extended::FromUnsigned(60)); }

double MilsToLinear(double m) { return LinearAtRange1000(DegreesPerMil * Extended(m)); }

void ComputeDispersion() {
  TBallisticState& s = BallisticState;
  const Extended deviation = DeviationFactor * Extended(s.MeanDispersion);
  s.Zone50 = (deviation * Extended::FromUnsigned(2) * ZoneFactor).ToDouble();
  s.StdDev = deviation.ToDouble();

  double base = 0;
  if (s.DispersionType == dtMinutes) {
    base = MinutesToLinear(s.MeanDispersion);
  } else if (s.DispersionType == dtMils) {
    base = MilsToLinear(s.MeanDispersion);
  } else {
    return;  // dtDistance, or any other value a caller stored: the distance results stand
  }
  s.StdDev = (DeviationFactor * Extended(base)).ToDouble();
  // From the stored double, not from the extended product.
  s.Zone50 = (Extended(s.StdDev) * Extended::FromUnsigned(2) * ZoneFactor).ToDouble();
}

}  // namespace orbisan
