// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace orbisan {

inline constexpr int HardnessPoints = 33;
extern const std::array<double, HardnessPoints> TensileTable;
extern const std::array<double, HardnessPoints> BhnTable;

// Brinell hardness for a tensile strength, interpolated in the fixed table;
// 230 outside the table's span.
double TensileToBhn(double x);

}  // namespace orbisan
