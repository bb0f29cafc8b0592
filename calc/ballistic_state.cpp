// SPDX-License-Identifier: GPL-3.0-or-later
#include "ballistic_state.h"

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
double ThicknessFor(double ratio, double diameter) { return (Extended(ratio) * Extended(diameter)).ToDouble(); }

double ComputeVLimit() { return ComputeVLimit(BallisticState); }

double ComputeVLimit(const TBallisticState& s) {
  const Extended inchesPerFoot = Extended::FromUnsigned(12);
  const Extended cosine = Cos(Extended(s.Obliquity) * DegreesToRadians());
  const double den = (cosine * Sqrt(Extended(s.Mass))).ToDouble();
  if (den <= 0) return den;
  const Extended feet = Extended(s.Diameter) / inchesPerFoot;
  const Extended velocity =
      Sqrt(Extended(s.Thickness) / inchesPerFoot) * (feet * Extended(s.FCoefficient)) / Extended(den);
  return velocity.ToDouble();
}

}  // namespace orbisan
