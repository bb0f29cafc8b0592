// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace orbisan {

// The measure of MeanDispersion; the values are the item index of the
// window's "Type" radio group.
enum TDispersionType : std::int32_t { dtDistance = 0, dtMinutes = 1, dtMils = 2 };

struct TBallisticState {
  double FCoefficient;
  double Mass;
  double Thickness;  // ThicknessFor(e/d ratio, the Diameter when the ratio was accepted)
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

// ratio * diameter rounded to extended, then to double (3.53 and 1.329 give
// 0x1.2c3f67f4dbdf8p+2, where one double multiply gives ...f9p+2).
double ThicknessFor(double ratio, double diameter);

// Limit velocity from FCoefficient, Mass, Diameter, Thickness and Obliquity;
// it reads the state and changes nothing. Every step is carried in extended
// precision; two results are rounded to double:
//   1. c := cos(Obliquity * pi/180), with pi/180 rounded once to extended
//      and the cosine correctly rounded, the same bits on every processor;
//   2. den := c * sqrt(Mass), rounded to double;
//   3. if den <= 0, den is returned as it is (no division);
//   4. V := sqrt(Thickness / 12) * ((Diameter / 12) * FCoefficient) / den,
//      rounded to double and returned.
// The extended cosine of 60 degrees is exactly 0.5, so mass 16 at 60 degrees
// with the other start-up values gives exactly 2937.5.
double ComputeVLimit();
// The same for a state other than the one of the process: a sweep asks what
// the window would show for a value that nobody has typed yet.
double ComputeVLimit(const TBallisticState& state);

}  // namespace orbisan
