// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>

namespace orbisan {

// The integer that holds a product of two 64-bit significands, and the
// series' fixed-point numbers. GCC and clang have it on every target the
// program builds for, WebAssembly included.
using UInt128 = unsigned __int128;

// The number of bits y needs; 0 for 0.
constexpr int BitLength(UInt128 y) {
  const auto high = static_cast<std::uint64_t>(y >> 64);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(y));
}

}  // namespace orbisan
