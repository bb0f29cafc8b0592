// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-point series against MPFR at 256 bits. The correctly rounded
// cosine and tangent trust the series to ErrorBound units; these checks
// demand sixteen times less over their whole domain, so that the bound has
// room to spare.

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <vector>

#include "mpfr_real.h"
#include "trig_series.h"

namespace orbisan::trig_series {
namespace {

// Twice the series' 128 bits, so that MPFR's own rounding stays far below
// what the checks measure.
struct Real : MpfrReal {
  Real() : MpfrReal(256) {}
};

// The fixed-point number as an exact MPFR value.
void Load(mpfr_ptr target, UInt128 fixed) {
  Real low;
  mpfr_set_uj_2exp(target, static_cast<std::uint64_t>(fixed >> 64), 64 - FractionBits, MPFR_RNDN);
  mpfr_set_uj_2exp(low, static_cast<std::uint64_t>(fixed), -FractionBits, MPFR_RNDN);
  mpfr_add(target, target, low, MPFR_RNDN);
}

// |computed - exact| in units of the last fixed-point place.
double UnitsOff(UInt128 computed, mpfr_ptr exact) {
  Real difference;
  Load(difference, computed);
  mpfr_sub(difference, difference, exact, MPFR_RNDN);
  mpfr_mul_2si(difference, difference, FractionBits, MPFR_RNDN);
  return std::abs(mpfr_get_d(difference, MPFR_RNDN));
}

// Arguments over [0, limit]: uniform, tiny, and the ends.
std::vector<UInt128> Arguments(UInt128 limit, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::vector<UInt128> xs = {0, 1, limit, limit - 1, One / 1000, One / 60};
  for (int i = 0; i < 200000; ++i) {
    const UInt128 bits = (UInt128{engine()} << 64) | engine();
    UInt128 x = bits % (limit + 1);
    if (i % 4 == 0) x >>= engine() % 120;  // small arguments, down to a few units
    xs.push_back(x);
  }
  return xs;
}

template <class Series, class Exact>
void CheckSeries(const char* name, Series series, Exact exact, UInt128 limit, std::uint64_t seed) {
  double worst = 0;
  Real x, expected;
  for (const UInt128 argument : Arguments(limit, seed)) {
    Load(x, argument);
    exact(expected, x);
    const double off = UnitsOff(series(argument), expected);
    worst = std::max(worst, off);
    if (off > static_cast<double>(ErrorBound) / 16) {
      ADD_FAILURE() << name << " is " << off << " units off at x = " << mpfr_get_d(x, MPFR_RNDN);
      return;
    }
  }
  std::cout << "[ series ] " << name << ": at most " << worst << " units off (bound "
            << static_cast<double>(ErrorBound) << ")" << std::endl;
}

TEST(TrigSeries, CosineStaysWellWithinItsBound) {
  CheckSeries("cos x", Cosine, [](mpfr_ptr result, mpfr_ptr x) { mpfr_cos(result, x, MPFR_RNDN); }, CosineLimit, 1);
}

TEST(TrigSeries, TangentOverArgumentStaysWellWithinItsBound) {
  CheckSeries(
      "tan(x)/x", TangentOverArgument,
      [](mpfr_ptr result, mpfr_ptr x) {
        if (mpfr_zero_p(x)) {
          mpfr_set_ui(result, 1, MPFR_RNDN);
          return;
        }
        mpfr_tan(result, x, MPFR_RNDN);
        mpfr_div(result, result, x, MPFR_RNDN);
      },
      TangentLimit, 2);
}

}  // namespace
}  // namespace orbisan::trig_series
