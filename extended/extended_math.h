// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "extended_bits.h"

namespace orbisan {

// The cosine and tangent of x radians, correctly rounded to the extended
// format (to nearest, ties to even) for every argument. Both
// implementations of the extended type use these, so that every processor
// gives the same bits. A NaN comes back quietened; an infinity gives the
// NaN of an invalid operation.
ExtendedBits CorrectlyRoundedCosine(ExtendedBits x);
ExtendedBits CorrectlyRoundedTangent(ExtendedBits x);

// The two ways to those results, apart so that the tests can reach each.
// The 128-bit series gives the result for |x| up to 1.05 (cosine) or 1/4
// (tangent) wherever its error bound leaves the last bit settled, and
// nothing elsewhere: about once in 2^43 arguments a result lies too near a
// midpoint between two neighbours of the format. MPFR gives the result for
// every argument; the functions above hand over to it where the series
// gives none.
std::optional<ExtendedBits> CosineBySeries(ExtendedBits x);
std::optional<ExtendedBits> TangentBySeries(ExtendedBits x);
ExtendedBits CosineByMpfr(ExtendedBits x);
ExtendedBits TangentByMpfr(ExtendedBits x);

}  // namespace orbisan
