#pragma once

// Cosine and tangent as power series in 128-bit fixed point: the quick first
// attempt at a correctly rounded result. Integer arithmetic only, so every
// processor computes the same bits.

namespace orbisan::trig_series {

using UInt128 = unsigned __int128;

// Numbers below 16 with this many bits after the point.
inline constexpr int FractionBits = 124;
inline constexpr UInt128 One = UInt128{1} << FractionBits;

// The series below are within this many units of the last fixed-point place
// of the exact value (the tests measure under 2^8); the rounding test
// allows many times more.
inline constexpr UInt128 ErrorBound = UInt128{1} << 12;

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
