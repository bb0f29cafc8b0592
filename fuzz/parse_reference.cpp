#include "parse_reference.h"

#include <mpfr.h>

#include <cmath>

namespace orbisan::fuzz {
namespace {

// 10^n has fewer than 2.33 n bits, so with this many the product is exact,
// and a quotient that does not lie on a rounding boundary of 64 bits lies
// farther from it than the working precision can blur.
mpfr_prec_t WorkingPrecision(std::int64_t scale) {
  const std::int64_t magnitude = scale < 0 ? -scale : scale;
  return static_cast<mpfr_prec_t>(320 + 3 * magnitude);
}
constexpr long ExtendedMinNormalExponent = -16382;
constexpr long ExtendedLeastSubnormalExponent = -16445;

class BigFloat {
public:
  explicit BigFloat(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
  ~BigFloat() { mpfr_clear(value_); }
  BigFloat(const BigFloat&) = delete;
  BigFloat& operator=(const BigFloat&) = delete;

  mpfr_ptr get() { return value_; }

private:
  mpfr_t value_;
};

// MPFR's own conversion rounds to 64 bits whatever the exponent, so a
// result below the normal range is rounded here to a multiple of the least
// subnormal instead.
long double RoundToExtended(BigFloat& exact) {
  const long double probe = mpfr_get_ld(exact.get(), MPFR_RNDZ);
  if (std::fabs(probe) >= std::ldexp(1.0L, ExtendedMinNormalExponent)) return mpfr_get_ld(exact.get(), MPFR_RNDN);
  BigFloat units(mpfr_get_prec(exact.get()));
  mpfr_mul_2si(units.get(), exact.get(), -ExtendedLeastSubnormalExponent, MPFR_RNDN);
  mpfr_rint(units.get(), units.get(), MPFR_RNDN);
  return std::ldexp(mpfr_get_ld(units.get(), MPFR_RNDN), ExtendedLeastSubnormalExponent);
}

}  // namespace

TAccumulator AccumulateDigits(std::string_view digits) {
  TAccumulator acc;
  for (const char digit : digits) {
    const long double times10 = acc.Value * 10;
    acc.Value = times10 + static_cast<long double>(digit - '0');
    if (std::isinf(times10) || std::isinf(acc.Value)) {
      acc.Overflowed = true;
      return acc;
    }
  }
  return acc;
}

long double ScaledReference(long double accumulator, std::int64_t scale) {
  const mpfr_prec_t precision = WorkingPrecision(scale);
  BigFloat power(precision);
  mpfr_ui_pow_ui(power.get(), 10, static_cast<unsigned long>(scale < 0 ? -scale : scale), MPFR_RNDN);
  BigFloat exact(precision);
  mpfr_set_ld(exact.get(), accumulator, MPFR_RNDN);
  if (scale >= 0) {
    mpfr_mul(exact.get(), exact.get(), power.get(), MPFR_RNDN);
  } else {
    mpfr_div(exact.get(), exact.get(), power.get(), MPFR_RNDN);
  }
  return RoundToExtended(exact);
}

}  // namespace orbisan::fuzz
