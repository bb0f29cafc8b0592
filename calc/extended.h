#pragma once

#include <limits>

namespace orbisan {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the calculations need the x86 80-bit extended format for long double");

// pi/180 rounded once to the extended format.
inline constexpr long double DegreesToRadians = 0.0174532925199432957692369076848861271L;

}  // namespace orbisan
