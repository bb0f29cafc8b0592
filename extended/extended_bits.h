// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace orbisan {

// The 80 bits of the extended format as the x87 unit stores them: the sign
// and the 15-bit biased exponent, then a 64-bit significand whose top bit is
// the explicit integer bit. Both implementations of the extended type read
// and write this one layout, so that their results compare bit for bit.
struct ExtendedBits {
  std::uint16_t SignExponent;
  std::uint64_t Significand;

  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

}  // namespace orbisan
