// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How each result field shows its number: the one table that the form, its
// sweeps, the table command and the tests that compare texts all read.
#include <array>
#include <cstdint>

namespace orbisan {

// A result field (Edit<Field>) and the width and decimals of its text.
struct ResultFormat {
  int Field;
  std::int32_t Width;
  std::int32_t Decimals;
};

inline constexpr ResultFormat VLimitFormat{6, 4, 0};
inline constexpr ResultFormat ArmorFormat{8, 3, 2};
inline constexpr ResultFormat HardnessFormat{9, 3, 0};
inline constexpr ResultFormat ZoneFormat{11, 3, 3};
inline constexpr ResultFormat DeviationFormat{12, 3, 3};

inline constexpr std::array<ResultFormat, 5> ResultFormats{VLimitFormat, ArmorFormat, HardnessFormat, ZoneFormat,
                                                           DeviationFormat};

}  // namespace orbisan
