// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orbisan {

// Writes the exact decimal digits of a finite, non-negative, integral double
// from out on, without leading zeros ("0" for zero), and returns the end.
// The largest double has 309 digits; out must have room for them.
char* WriteIntegralDecimal(double integral, char* out);

}  // namespace orbisan
