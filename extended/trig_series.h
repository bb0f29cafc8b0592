// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uint128.h"

// Cosine and tangent as power series in 128-bit fixed point: the quick first
// attempt at a correctly rounded result. Integer arithmetic only, so every
// processor computes the same bits.

namespace orbisan::trig_series {

// Numbers below 16 with this many bits after the point.
inline constexpr int FractionBits = 124;
inline constexpr UInt128 One = UInt128{1} << FractionBits;

// The series below are within this many units of the last fixed-point place
// of the exact value: the terms left out weigh less than TailBound, and the
// truncations of the rest add a few dozen units. The tests demand a sixteenth
// of ErrorBound. The last place of a result in [1/2, 1) is 2^60 units, so
// the bound leaves the rounding in doubt only once in about 2^43 arguments.
inline constexpr UInt128 TailBound = UInt128{1} << 10;
inline constexpr UInt128 ErrorBound = UInt128{1} << 16;

// The arguments they are made for: |x| at most 1.05 for the cosine (60
// degrees is 1.0472), 1/4 for the tangent (30 mils are 0.0295).
inline constexpr UInt128 CosineLimit = One / 20 * 21;
inline constexpr UInt128 TangentLimit = One / 4;

// cos x for 0 <= x <= CosineLimit.
UInt128 Cosine(UInt128 x);

// tan(x) / x for 0 <= x <= TangentLimit: near 1, so that the tangent of a
// tiny x keeps its relative precision.
UInt128 TangentOverArgument(UInt128 x);

}  // namespace orbisan::trig_series
