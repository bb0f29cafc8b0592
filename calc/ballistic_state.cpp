#include "ballistic_state.h"

#include <cmath>

#include "extended.h"

namespace orbisan {

TBallisticState BallisticState;

void InitBallisticState() {
  BallisticState = TBallisticState{
      .FCoefficient = 47000,
      .Mass = 15,
      .Thickness = 3.0,
      .Diameter = 3.0,
      .TensileStrength = 0,
      .Obliquity = 0,
      .MeanDispersion = 0.3,
      .Zone50 = 0,
      .StdDev = 0,
      .DispersionType = dtDistance,
  };
}

// The product is carried in extended precision like every intermediate and
// rounded again when stored: one double multiply gives a different last bit
// for about one product in 5,600.
double ThicknessFor(double ratio, double diameter) {
  return static_cast<double>(static_cast<long double>(ratio) * diameter);
}

double ComputeVLimit() {
  const TBallisticState& s = BallisticState;
  const long double cosine = std::cos(s.Obliquity * DegreesToRadians);
  const double den = static_cast<double>(cosine * std::sqrt(static_cast<long double>(s.Mass)));
  if (den <= 0) return den;
  const long double feet = static_cast<long double>(s.Diameter) / 12;
  const long double velocity =
      std::sqrt(static_cast<long double>(s.Thickness) / 12) * (feet * s.FCoefficient) / den;
  return static_cast<double>(velocity);
}

}  // namespace orbisan
