// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ballistic_state.h"

namespace orbisan {

// Linear dispersion at a range of 1000 for an angular one.
double MinutesToLinear(double m);
double MilsToLinear(double m);

// Stores StdDev and Zone50 from MeanDispersion in the measure DispersionType;
// a value other than the three gives the distance results.
void ComputeDispersion();

}  // namespace orbisan
