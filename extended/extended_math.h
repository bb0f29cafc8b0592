// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extended_bits.h"

namespace orbisan {

// The cosine and tangent of x radians, correctly rounded to the extended
// format (to nearest, ties to even) for every argument, by GNU MPFR. Both
// implementations of the extended type use these, so that every processor
// gives the same bits. A NaN comes back quietened; an infinity gives the
// NaN of an invalid operation.
ExtendedBits CorrectlyRoundedCosine(ExtendedBits x);
ExtendedBits CorrectlyRoundedTangent(ExtendedBits x);

}  // namespace orbisan
