#pragma once

#include <cstdint>

namespace orbisan {

// The measure of MeanDispersion; the values are the item index of the
// window's "Type" radio group.
enum TDispersionType : std::int32_t { dtDistance = 0, dtMinutes = 1, dtMils = 2 };

struct TBallisticState {
  double FCoefficient;
  double Mass;
  double Thickness;  // e/d ratio times the Diameter current when the ratio was accepted
  double Diameter;
  double TensileStrength;
  double Obliquity;  // degrees, 0 = normal impact
  double MeanDispersion;
  double Zone50;
  double StdDev;
  TDispersionType DispersionType;
};

// The one state of the process: the window's handlers read and write it.
extern TBallisticState BallisticState;

void InitBallisticState();

// The Thickness an accepted e/d ratio stores for the Diameter of that moment.
double ThicknessFor(double ratio, double diameter);

// Limit velocity for the current FCoefficient, Mass, Diameter, Thickness and
// Obliquity, carried in extended precision and rounded to double once.
double ComputeVLimit();

}  // namespace orbisan
