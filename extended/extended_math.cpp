// SPDX-License-Identifier: GPL-3.0-or-later
#include "extended_math.h"

// <cstdint> before <mpfr.h>: MPFR declares its uintmax_t functions, which
// carry a 64-bit significand also where unsigned long has 32 bits
// (WebAssembly), only after it.
#include <cstdint>

#include <mpfr.h>

#include <optional>

#include "round_to_format.h"
#include "trig_series.h"

namespace orbisan {
namespace {

static_assert(sizeof(std::uintmax_t) >= 8, "a significand passes to MPFR as one uintmax_t");

constexpr mpfr_prec_t Precision = 64;
// MPFR writes x = m * 2^e with 1/2 <= m < 1: the least subnormal, 2^-16445,
// fixes emin, and the first power of two beyond the largest finite, emax.
constexpr mpfr_exp_t Emin = -16444;
constexpr mpfr_exp_t Emax = 16384;
constexpr int MaxBiased = 0x7FFF;
constexpr long SignificandOffset = 16383 + 63;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

// MPFR's exponent range is per thread; it is the extended format's only
// while one of these lives.
class ExtendedRange {
public:
  ExtendedRange() : savedMin_(mpfr_get_emin()), savedMax_(mpfr_get_emax()) {
    mpfr_set_emin(Emin);
    mpfr_set_emax(Emax);
  }
  ~ExtendedRange() {
    mpfr_set_emin(savedMin_);
    mpfr_set_emax(savedMax_);
  }
  ExtendedRange(const ExtendedRange&) = delete;
  ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
  mpfr_exp_t savedMin_;
  mpfr_exp_t savedMax_;
};

bool IsNaN(ExtendedBits x) { return (x.SignExponent & MaxBiased) == MaxBiased && x.Significand != IntegerBit; }
bool IsInfinite(ExtendedBits x) { return (x.SignExponent & MaxBiased) == MaxBiased && x.Significand == IntegerBit; }

// A finite extended value, exactly.
void Load(mpfr_ptr target, ExtendedBits x) {
  const int biased = x.SignExponent & MaxBiased;
  const long exponent = (biased == 0 ? 1 : biased) - SignificandOffset;
  mpfr_set_uj_2exp(target, x.Significand, exponent, MPFR_RNDN);
  if ((x.SignExponent & 0x8000) != 0) mpfr_neg(target, target, MPFR_RNDN);
}

// A value already rounded to the format, subnormals included.
ExtendedBits Store(mpfr_srcptr x) {
  const auto sign = static_cast<std::uint16_t>(mpfr_signbit(x) ? 0x8000 : 0);
  if (mpfr_zero_p(x)) return {sign, 0};
  MPFR_DECL_INIT(scaled, Precision);
  const mpfr_exp_t exponent = mpfr_get_exp(x);  // |x| lies in [2^(exponent-1), 2^exponent)
  const long biased = exponent - 1 + 16383;
  if (biased >= 1) {
    mpfr_mul_2si(scaled, x, Precision - exponent, MPFR_RNDN);
    mpfr_abs(scaled, scaled, MPFR_RNDN);
    return {static_cast<std::uint16_t>(sign | biased), static_cast<std::uint64_t>(mpfr_get_uj(scaled, MPFR_RNDN))};
  }
  mpfr_mul_2si(scaled, x, SignificandOffset - 1, MPFR_RNDN);
  mpfr_abs(scaled, scaled, MPFR_RNDN);
  return {sign, static_cast<std::uint64_t>(mpfr_get_uj(scaled, MPFR_RNDN))};
}

// |x| = significand * 2^exponent, and |x| in the series' fixed point,
// truncated; nothing where |x| passes `limit` or is not finite.
struct Argument {
  bool Negative;
  std::uint64_t Significand;
  long Exponent;
  UInt128 Fixed;
};

std::optional<Argument> FixedPoint(ExtendedBits x, UInt128 limit) {
  const int biased = x.SignExponent & MaxBiased;
  if (biased == MaxBiased) return std::nullopt;
  const long exponent = (biased == 0 ? 1 : biased) - SignificandOffset;
  const long shift = exponent + trig_series::FractionBits;
  if (shift > 62) return std::nullopt;
  const UInt128 fixed = shift >= 0 ? UInt128{x.Significand} << shift
                        : shift > -128 ? UInt128{x.Significand} >> -shift
                                       : 0;
  if (fixed > limit) return std::nullopt;
  return Argument{(x.SignExponent & 0x8000) != 0, x.Significand, exponent, fixed};
}

}  // namespace

std::optional<ExtendedBits> CosineBySeries(ExtendedBits x) {
  if ((x.SignExponent & MaxBiased) == 0 && x.Significand == 0) return ExtendedBits{16383, IntegerBit};  // cos(+-0) = 1
  const std::optional<Argument> argument = FixedPoint(x, trig_series::CosineLimit);
  if (!argument) return std::nullopt;
  // One more unit for the truncation of the argument.
  return RoundedWithin(false, trig_series::Cosine(argument->Fixed), trig_series::ErrorBound + 1,
                       trig_series::FractionBits);
}

// tan x = x * (tan(x) / x): the product of the exact significand with the
// series' value keeps the tangent's relative precision however small x is.
std::optional<ExtendedBits> TangentBySeries(ExtendedBits x) {
  if ((x.SignExponent & MaxBiased) == 0 && x.Significand == 0) return x;  // tan(+-0) = +-0
  const std::optional<Argument> argument = FixedPoint(x, trig_series::TangentLimit);
  if (!argument) return std::nullopt;
  const UInt128 ratio = trig_series::TangentOverArgument(argument->Fixed);
  const auto ratioLow = static_cast<std::uint64_t>(ratio);
  const UInt128 ratioHigh = ratio >> 64;
  // (significand * ratio) / 2^64, truncated.
  const UInt128 product = UInt128{argument->Significand} * ratioHigh +
                          ((UInt128{argument->Significand} * ratioLow) >> 64);
  return RoundedWithin(argument->Negative, product, trig_series::ErrorBound + 2,
                       trig_series::FractionBits - 64 - argument->Exponent);
}

namespace {

template <class Function>
ExtendedBits CorrectlyRounded(ExtendedBits x, Function function) {
  if (IsNaN(x)) return {x.SignExponent, x.Significand | QuietBit};
  if (IsInfinite(x)) return {0x8000 | MaxBiased, IntegerBit | QuietBit};
  const ExtendedRange range;
  MPFR_DECL_INIT(argument, Precision);
  MPFR_DECL_INIT(result, Precision);
  Load(argument, x);
  int ternary = function(result, argument, MPFR_RNDN);
  ternary = mpfr_check_range(result, ternary, MPFR_RNDN);
  mpfr_subnormalize(result, ternary, MPFR_RNDN);
  return Store(result);
}

}  // namespace

ExtendedBits CosineByMpfr(ExtendedBits x) { return CorrectlyRounded(x, mpfr_cos); }
ExtendedBits TangentByMpfr(ExtendedBits x) { return CorrectlyRounded(x, mpfr_tan); }

// The series first, for the angles the calculator meets; MPFR where they
// cannot settle the last bit or do not apply.
ExtendedBits CorrectlyRoundedCosine(ExtendedBits x) {
  if (const std::optional<ExtendedBits> bySeries = CosineBySeries(x)) return *bySeries;
  return CosineByMpfr(x);
}

ExtendedBits CorrectlyRoundedTangent(ExtendedBits x) {
  if (const std::optional<ExtendedBits> bySeries = TangentBySeries(x)) return *bySeries;
  return TangentByMpfr(x);
}

}  // namespace orbisan
