// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one extended-precision type of the numeric core. Which implementation
// it is was chosen when the build was configured (ORBISAN_EXTENDED): the x87
// unit's own where long double has that format, the integer one elsewhere.
// Both give the same bits for every operation.

#include "extended_bits.h"
#include "extended_math.h"

#if ORBISAN_EXTENDED_NATIVE
#include "native_extended.h"
namespace orbisan {
using Extended = NativeExtended;
}
#else
#include "portable_extended.h"
namespace orbisan {
using Extended = PortableExtended;
}
#endif

namespace orbisan {

inline Extended Cos(Extended radians) { return Extended::FromBits(CorrectlyRoundedCosine(radians.Bits())); }
inline Extended Tan(Extended radians) { return Extended::FromBits(CorrectlyRoundedTangent(radians.Bits())); }

// pi/180 rounded once to the extended format.
inline Extended DegreesToRadians() { return Extended::FromBits({0x3FF9, 0x8EFA351294E9C8AE}); }

}  // namespace orbisan
