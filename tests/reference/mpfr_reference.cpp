// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpfr_reference.h"

#include "gmp_words.h"
#include "mpfr_real.h"
#include "number_grammar.h"

// <cstdint> before <mpfr.h>: MPFR declares its uintmax_t functions, which
// carry a 64-bit significand also where unsigned long has 32 bits, only
// after it.
#include <cstdint>

#include <gmpxx.h>
#include <mpfr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orbisan::reference {
namespace {

// A binary floating-point format as MPFR sees it. MPFR writes x = m * 2^e
// with 0.5 <= m < 1, so the smallest subnormal 2^(emin - 1) fixes emin, and
// emax is the exponent of the first power of two beyond the largest finite.
struct Format {
  // Counts the leading bit too, which a double leaves implicit and the extended format stores.
  mpfr_prec_t Precision;
  mpfr_exp_t Emin;
  mpfr_exp_t Emax;
};
constexpr Format Extended{64, -16444, 16384};  // subnormals down to 2^-16445
constexpr Format Double{53, -1073, 1024};      // subnormals down to 2^-1074

using Real = MpfrReal;

// Holds MPFR's exponent bounds at a format's limits for one scope. The bounds are state shared by
// the MPFR calls of a thread, so the destructor puts the earlier ones back, also when an exception
// leaves the scope.
class ExponentRange {
public:
  ExponentRange(mpfr_exp_t emin, mpfr_exp_t emax) : saved_min_(mpfr_get_emin()), saved_max_(mpfr_get_emax()) {
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
  }
  ~ExponentRange() {
    mpfr_set_emin(saved_min_);
    mpfr_set_emax(saved_max_);
  }
  ExponentRange(const ExponentRange&) = delete;
  ExponentRange& operator=(const ExponentRange&) = delete;

private:
  mpfr_exp_t saved_min_;
  mpfr_exp_t saved_max_;
};

// x holds a value already rounded to the format's precision in MPFR's wide
// exponent range, with ternary the sign of (x - exact). This brings it into
// the format's range as the hardware would: overflow to infinity, gradual
// underflow, with the exact value (not x) deciding every tie.
void Fit(mpfr_ptr x, int ternary, const Format& format) {
  ExponentRange range(format.Emin, format.Emax);
  // The bounds must already be narrowed here, as this call tests x against the current ones. It
  // returns an updated ternary value, which the subnormal step needs: if x was rounded up onto a
  // midpoint, the exact value lies below it and the tie must go down.
  ternary = mpfr_check_range(x, ternary, MPFR_RNDN);
  mpfr_subnormalize(x, ternary, MPFR_RNDN);
}

// result := op rounded once to the format; result must have its precision.
template <class Op>
void Rounded(mpfr_ptr result, const Format& format, Op op) {
  // The argument op(result) is evaluated before Fit narrows the exponent range, so the operation
  // itself runs in the wide one. It has to return MPFR's ternary value, and it may read the old
  // value of result, as the digit loop in ParseReal does.
  Fit(result, op(result), format);
}

// All 15 exponent bits set, which marks infinities and NaNs; it also serves as the mask that
// strips the sign.
constexpr int MaxBiased = 0x7FFF;
constexpr long SignificandOffset = 16383 + 63;  // a significand's unit is 2^(biased - this)
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// x must already lie in the extended format: its precision and range.
Extended80 ToExtended80(mpfr_srcptr x) {
  const auto sign = static_cast<std::uint16_t>(mpfr_signbit(x) ? 0x8000 : 0);
  // Every NaN becomes this one pattern, its sign and payload dropped, so two NaN results compare
  // equal bit for bit.
  if (mpfr_nan_p(x)) return {0xFFFF, IntegerBit | (IntegerBit >> 1)};
  if (mpfr_inf_p(x)) return {static_cast<std::uint16_t>(sign | MaxBiased), IntegerBit};
  if (mpfr_zero_p(x)) return {sign, 0};
  mpz_class significand;
  const long exponent = mpfr_get_z_2exp(significand.get_mpz_t(), x);  // x = significand * 2^exponent
  // The integer carries the sign of x, which is already held in `sign`; the bit counts and shifts
  // below work on the magnitude.
  mpz_abs(significand.get_mpz_t(), significand.get_mpz_t());
  // Normal: the significand fills 64 bits; subnormal: its unit is 2^-16445.
  const long bits = static_cast<long>(mpz_sizeinbase(significand.get_mpz_t(), 2));
  // For 1.0 at 64 bits the significand is 2^63 and the exponent -63, so biased is -63 + 64 - 1 +
  // 16383 = 16383.
  long biased = exponent + bits - 1 + 16383;
  long unit_exponent = biased - SignificandOffset;
  // A subnormal stores the exponent field 0 but keeps the unit of field 1, so the significand is
  // aligned to 2^-16445 and its top bit stays clear.
  if (biased < 1) {
    biased = 0;
    unit_exponent = 1 - SignificandOffset;
  }
  if (exponent >= unit_exponent) {
    significand <<= static_cast<mp_bitcnt_t>(exponent - unit_exponent);
  } else {
    const auto shift = static_cast<mp_bitcnt_t>(unit_exponent - exponent);
    // A set bit below the shift would be lost. Throwing exposes a value that was not rounded to
    // the format beforehand, where a plain shift would truncate it unnoticed.
    if (mpz_scan1(significand.get_mpz_t(), 0) < shift)
      throw std::logic_error("reference value not representable in the extended format");
    significand >>= shift;
  }
  if (biased >= MaxBiased || mpz_sizeinbase(significand.get_mpz_t(), 2) > 64)
    throw std::logic_error("reference value not representable in the extended format");
  return {static_cast<std::uint16_t>(sign | biased), LowUint64(significand)};
}

double ToDouble(mpfr_srcptr x) {
  const double native = mpfr_get_d(x, MPFR_RNDN);
  // Converting back shows whether mpfr_get_d had to round. A caller that passes a value not yet
  // fitted to a double gets an exception instead of a second rounding; so does a NaN, which equals
  // nothing.
  Real back(Double.Precision);
  mpfr_set_d(back, native, MPFR_RNDN);
  if (!mpfr_equal_p(back, x) && !(mpfr_zero_p(x) && mpfr_zero_p(back)))
    throw std::logic_error("reference value not representable in the double format");
  return native;
}

// Scales at or beyond these give infinity and zero whatever the digits.
constexpr std::int64_t InfiniteScale = 5120;
constexpr std::int64_t ZeroScale = -5120;

// 10^n held exactly, for n below InfiniteScale: 5^n needs under 2.33 n bits.
mpfr_srcptr ExactPowerOfTen(int n) {
  static std::vector<std::unique_ptr<Real>> cache(InfiniteScale);
  // Each power is computed on first use and kept until the program ends. The vector is never
  // resized, so returned pointers stay valid; an n outside the table makes at() throw.
  std::unique_ptr<Real>& slot = cache.at(static_cast<std::size_t>(n));
  if (!slot) {
    slot = std::make_unique<Real>(static_cast<mpfr_prec_t>(3 * n + 64));
    // A ternary value of zero means that nothing was rounded. ParseReal depends on this, since an
    // inexact power would add a second rounding to its scaling.
    if (mpfr_ui_pow_ui(*slot, 10, static_cast<unsigned long>(n), MPFR_RNDN) != 0)
      throw std::logic_error("power of ten not exact");
  }
  return *slot;
}

// A double or an extended value copied exactly into MPFR.
class Exact {
public:
  // The 53 bits of a double fit in 64, so this copy does not round.
  explicit Exact(double v) : value_(Extended.Precision) { mpfr_set_d(value_, v, MPFR_RNDN); }
  explicit Exact(Extended80 v) : value_(Extended.Precision) {
    const int biased = v.SignExponent & MaxBiased;
    const bool negative = (v.SignExponent & 0x8000) != 0;
    if (biased == MaxBiased) {
      // Only the bare integer bit counts as infinity; any other significand under the all-ones
      // exponent, zero included, is read as NaN.
      if (v.Significand == IntegerBit)
        mpfr_set_inf(value_, negative ? -1 : +1);
      else
        mpfr_set_nan(value_);
      return;
    }
    // Exponent field 0 shares the unit of field 1, the inverse of the subnormal case in
    // ToExtended80. The significand goes in unsigned, and the sign follows as a negation, which
    // also yields negative zero.
    mpfr_set_uj_2exp(value_, v.Significand, (biased == 0 ? 1 : biased) - SignificandOffset, MPFR_RNDN);
    if (negative) mpfr_neg(value_, value_, MPFR_RNDN);
  }
  // The pointer refers into this object, so it must not outlive it; a temporary lasts to the end
  // of the full expression, which is enough for Widen.
  operator mpfr_srcptr() const { return value_; }

private:
  Real value_;
};

// One operation on exact operands, rounded once to the format.
template <class A, class B>
void Step(mpfr_ptr result, const Format& format, Operation op, const A& a, const B& b) {
  const Exact x(a);
  const Exact y(b);
  Rounded(result, format, [&](mpfr_ptr r) {
    switch (op) {
      case Operation::Add: return mpfr_add(r, x, y, MPFR_RNDN);
      case Operation::Subtract: return mpfr_sub(r, x, y, MPFR_RNDN);
      case Operation::Multiply: return mpfr_mul(r, x, y, MPFR_RNDN);
      case Operation::Divide: return mpfr_div(r, x, y, MPFR_RNDN);
    }
    throw std::logic_error("unknown operation");
  });
}

// Operands may be doubles, extended values or one of each. Both are copied exactly, so only the
// result is rounded, to 64 bits.
template <class A, class B>
Extended80 Extended64(Operation op, const A& a, const B& b) {
  Real result(Extended.Precision);
  Step(result, Extended, op, a, b);
  return ToExtended80(result);
}

// Rounds straight to 53 bits. Going through Extended64 and NarrowToDouble would round twice and
// can differ in the last bit.
double Double53(Operation op, double a, double b) {
  Real result(Double.Precision);
  Step(result, Double, op, a, b);
  return ToDouble(result);
}

enum class Function { SquareRoot, Cosine, Tangent };

// The correctly rounded extended result.
Extended80 ExtendedFunction(Function function, Extended80 a) {
  const Exact x(a);
  Real result(Extended.Precision);
  // Correct rounding applies to the operand as given: an angle that was rounded when turned into
  // radians keeps that error.
  Rounded(result, Extended, [&](mpfr_ptr r) {
    switch (function) {
      case Function::SquareRoot: return mpfr_sqrt(r, x, MPFR_RNDN);
      case Function::Cosine: return mpfr_cos(r, x, MPFR_RNDN);
      case Function::Tangent: return mpfr_tan(r, x, MPFR_RNDN);
    }
    throw std::logic_error("unknown function");
  });
  return ToExtended80(result);
}

// The extended value nearest a decimal literal.
Extended80 ExtendedConstant(const char* decimal) {
  Real result(Extended.Precision);
  Rounded(result, Extended, [&](mpfr_ptr r) { return mpfr_set_str(r, decimal, 10, MPFR_RNDN); });
  return ToExtended80(result);
}

}  // namespace

ParseOutcome ParseReal(std::string_view text) {
  const NumberShape shape = RecogniseNumber(text);
  // Times ten, then plus the digit, each step rounded to the extended format;
  // the digits of a malformed text up to its error count too.
  Real accumulator(Extended.Precision);
  mpfr_set_zero(accumulator, +1);
  for (const char digit : shape.MantissaDigits) {
    // Up to 19 digits accumulate exactly, since 10^19 is below 2^64. Beyond that both steps may
    // round, so the result can differ from the extended value nearest the whole digit string;
    // converting the digits in one go would change it.
    Rounded(accumulator, Extended, [&](mpfr_ptr r) { return mpfr_mul_ui(r, accumulator, 10, MPFR_RNDN); });
    // Tested within the loop, so an overflow is reported even for a text that also has an error
    // position.
    if (mpfr_inf_p(accumulator)) return {true, {}, 0};
    Rounded(accumulator, Extended,
            [&](mpfr_ptr r) { return mpfr_add_ui(r, accumulator, static_cast<unsigned long>(digit - '0'), MPFR_RNDN); });
    if (mpfr_inf_p(accumulator)) return {true, {}, 0};
  }
  if (shape.ErrorPosition != 0)
    return {false, ToExtended80(accumulator), static_cast<std::int32_t>(shape.ErrorPosition)};

  // With 125 as digits, one of them after the point, and an Exponent of 3, the scale is 2 and the
  // value 12500.
  const std::int64_t scale = shape.Exponent - shape.DigitsAfterPoint;
  Real value(Extended.Precision);
  if (scale >= InfiniteScale) {
    // This infinity is returned as a value with the overflow flag clear, unlike one that arises
    // from the scaling below. ValidateNumber then meets it in its range test.
    mpfr_set_inf(value, +1);
  } else if (scale <= ZeroScale) {
    mpfr_set_zero(value, +1);
  } else {
    mpfr_srcptr power = ExactPowerOfTen(static_cast<int>(scale < 0 ? -scale : scale));
    // The power is exact in both directions, so this is a single rounding; negative scales divide
    // because 10^-n has no finite binary form.
    Rounded(value, Extended, [&](mpfr_ptr r) {
      return scale >= 0 ? mpfr_mul(r, accumulator, power, MPFR_RNDN) : mpfr_div(r, accumulator, power, MPFR_RNDN);
    });
    if (mpfr_inf_p(value)) return {true, {}, 0};
  }
  // Negating last leaves every rounding above to work on magnitudes, and turns a zero into
  // negative zero.
  if (shape.Negative) mpfr_neg(value, value, MPFR_RNDN);
  return {false, ToExtended80(value), 0};
}

namespace {

// A non-negative double as mantissa * 2^exponent, both exact.
struct ExactBinary {
  mpz_class Mantissa;
  long Exponent;
};

ExactBinary ExactBinaryOf(double magnitude) {
  Real x(Double.Precision);
  mpfr_set_d(x, magnitude, MPFR_RNDN);
  ExactBinary exact{0, 0};
  // Zero has no exponent of its own, and MPFR would report its lowest one, which the callers would
  // turn into an enormous shift.
  if (mpfr_zero_p(x)) return exact;
  exact.Exponent = mpfr_get_z_2exp(exact.Mantissa.get_mpz_t(), x);
  return exact;
}

// Sign of (a * 2^binary_exponent - b * 10^decimal_exponent), decimal_exponent >= 0.
int CompareWithDecimal(const ExactBinary& a, const mpz_class& b, long decimal_exponent) {
  // A negative power of two is moved to the other side as a shift, so both sides stay integers and
  // the comparison is exact.
  mpz_class left = a.Mantissa;
  mpz_class right = b * PowerOfTen(decimal_exponent);
  if (a.Exponent >= 0)
    left <<= static_cast<mp_bitcnt_t>(a.Exponent);
  else
    right <<= static_cast<mp_bitcnt_t>(-a.Exponent);
  return cmp(left, right);
}

// The magnitude times 10^places, rounded to an integer, ties to even.
mpz_class ScaledHalfEven(const ExactBinary& magnitude, long places) {
  // Builds the scaled value as a fraction of two integers, with negative powers going to the
  // denominator. At two places 0.125 is 12.5 and gives the even 12; at -2 places 1234 is 12.34 and
  // gives 12.
  mpz_class numerator = magnitude.Mantissa;
  mpz_class denominator = 1;
  if (places >= 0)
    numerator *= PowerOfTen(places);
  else
    denominator *= PowerOfTen(-places);
  if (magnitude.Exponent >= 0)
    numerator <<= static_cast<mp_bitcnt_t>(magnitude.Exponent);
  else
    denominator <<= static_cast<mp_bitcnt_t>(-magnitude.Exponent);
  mpz_class quotient;
  mpz_class remainder;
  mpz_fdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), numerator.get_mpz_t(), denominator.get_mpz_t());
  const int against_half = cmp(mpz_class(2 * remainder), denominator);
  if (against_half > 0 || (against_half == 0 && mpz_odd_p(quotient.get_mpz_t()))) ++quotient;
  return quotient;
}

// Places after the point kept by the first rounding: 17 below 10, else what
// 18 significant digits leave (19 when the leading digits read 10 to 15).
long FirstRoundingPlaces(const ExactBinary& magnitude, double approximate) {
  if (CompareWithDecimal(magnitude, 10, 0) < 0) return 17;
  // The logarithm is only a first guess and may be off next to a power of ten. The loops settle it
  // exactly, so that 10^power <= magnitude < 10^(power + 1); power stays at least 1, as values
  // below 10 have left.
  long power = static_cast<long>(std::floor(std::log10(approximate)));
  while (CompareWithDecimal(magnitude, 1, power) < 0) --power;
  while (CompareWithDecimal(magnitude, 1, power + 1) >= 0) ++power;
  // Comparing ten times the magnitude with 16 * 10^power tests against 1.6 * 10^power without
  // fractions. For 150 the power is 2 and 1500 is below 1600, so 19 digits leave 16 places; for
  // 200 it is 18 digits and 15 places.
  const ExactBinary tenfold{magnitude.Mantissa * 10, magnitude.Exponent};
  const long significant = CompareWithDecimal(tenfold, 16, power) < 0 ? 19 : 18;
  return significant - 1 - power;
}

}  // namespace

std::string FormatFixed(double value, std::int32_t width, std::int32_t decimals) {
  const long places = std::max<long>(decimals, 0);
  const double magnitude_approximation = std::fabs(value);
  const ExactBinary magnitude = ExactBinaryOf(magnitude_approximation);
  const long first_places = FirstRoundingPlaces(magnitude, magnitude_approximation);
  const mpz_class digit_string = ScaledHalfEven(magnitude, first_places);

  mpz_class kept;
  // first_places turns negative for large values, such as -2 for 1e20; the multiplication then
  // restores the integer's final zeros along with any extra places.
  if (places >= first_places) {
    kept = digit_string * PowerOfTen(places - first_places);
  } else {
    const long dropped = first_places - places;
    kept = digit_string / PowerOfTen(dropped);
    // The second rounding looks at one digit of the already rounded string and goes up from 5. At
    // two decimals 0.125 keeps 12, drops a 5 first and becomes 0.13, where a single rounding to
    // even would give 0.12.
    const mpz_class first_dropped_digit = (digit_string / PowerOfTen(dropped - 1)) % 10;
    if (first_dropped_digit >= 5) ++kept;
  }

  std::string text = kept.get_str();
  const std::size_t least_digits = static_cast<std::size_t>(places) + 1;
  if (text.size() < least_digits) text.insert(0, least_digits - text.size(), '0');
  if (places > 0) text.insert(text.size() - static_cast<std::size_t>(places), 1, '.');
  // The sign comes from the value and not from the rounded digits, so -0.001 at two decimals gives
  // "-0.00". It goes in before the padding and so counts towards the width; a text already longer
  // than the width is not cut.
  if (std::signbit(value)) text.insert(0, 1, '-');
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

ValidateOutcome ValidateNumber(std::string_view text, double min, double max) {
  const ParseOutcome parsed = ParseReal(text);
  if (parsed.OverflowFault) return {true, false, 0};
  const double narrowed = NarrowToDouble(parsed.Value);
  // A number can be finite in the extended format and still exceed the doubles, as 1e400 does;
  // that counts as an overflow fault, not as a value out of range.
  if (std::isinf(narrowed) && IsFinite(parsed.Value)) return {true, false, 0};
  // The order of these tests decides the outcome: empty text is judged by min alone, before its
  // error position or the range is looked at.
  if (text.empty()) return {false, min == 0, 0};
  if (parsed.ErrorPosition != 0) return {false, false, 0};
  if (narrowed < min || narrowed > max) return {false, false, 0};
  return {false, true, narrowed};
}

double NarrowToDouble(Extended80 x) {
  const Exact extended(x);
  Real narrowed(Double.Precision);
  // mpfr_set returns how the 53-bit copy relates to the extended value, which lets Fit settle
  // subnormal ties by the value before narrowing.
  Rounded(narrowed, Double, [&](mpfr_ptr r) { return mpfr_set(r, extended, MPFR_RNDN); });
  return ToDouble(narrowed);
}

Extended80 Widen(double x) { return ToExtended80(Exact(x)); }

bool IsFinite(Extended80 x) { return (x.SignExponent & MaxBiased) != MaxBiased; }

Extended80 ExtendedOperation(Operation op, Extended80 a, Extended80 b) { return Extended64(op, a, b); }
Extended80 ExtendedSquareRoot(Extended80 x) { return ExtendedFunction(Function::SquareRoot, x); }
Extended80 ExtendedCosine(Extended80 x) { return ExtendedFunction(Function::Cosine, x); }
Extended80 ExtendedTangent(Extended80 x) { return ExtendedFunction(Function::Tangent, x); }

double TensileToBhn(double x) {
  static constexpr std::array<double, 33> tensile = {
      90000,  100000, 110000, 112000, 115000, 119000, 123000, 125000, 128000, 131000, 135000,
      138000, 141000, 146000, 149000, 152000, 161000, 166000, 171000, 177000, 182000, 188000,
      194000, 201000, 208000, 215000, 221000, 229000, 238000, 246000, 255000, 264000, 273000};
  static constexpr std::array<double, 33> hardness = {187, 207, 226, 231, 237, 243, 253, 258, 264, 271, 279,
                                                      286, 294, 301, 311, 319, 336, 344, 353, 362, 371, 381,
                                                      390, 400, 409, 421, 432, 442, 451, 464, 475, 487, 500};
  // The table rises throughout, and an exact hit returns its entry without arithmetic. For 95000
  // the differences are -10000 and 5000, the quotient -0.5, the hardness step 187 - 207 = -20, and
  // the result 187 + 10 = 197.
  for (std::size_t i = 0; i + 1 < tensile.size(); ++i) {
    if (x == tensile[i]) return hardness[i];
    if (x == tensile[i + 1]) return hardness[i + 1];
    if (tensile[i] < x && x < tensile[i + 1]) {
      const double a = Double53(Operation::Subtract, tensile[i], tensile[i + 1]);
      const double b = Double53(Operation::Subtract, x, tensile[i]);
      const double quotient = Double53(Operation::Divide, b, a);
      const double c = Double53(Operation::Subtract, hardness[i], hardness[i + 1]);
      const double r = Double53(Operation::Multiply, quotient, c);
      return Double53(Operation::Add, hardness[i], r);
    }
  }
  // Reached by any x below the first entry or above the last.
  return 230;
}

Extended80 DegreesToRadians() {
  // At 256 bits the error of pi lies far below the last of the 64 bits kept, so in effect only the
  // division rounds.
  Real pi(256);
  mpfr_const_pi(pi, MPFR_RNDN);
  Real result(Extended.Precision);
  Rounded(result, Extended, [&](mpfr_ptr r) { return mpfr_div_ui(r, pi, 180, MPFR_RNDN); });
  return ToExtended80(result);
}

double ThicknessFor(double ratio, double diameter) {
  return NarrowToDouble(Extended64(Operation::Multiply, ratio, diameter));
}

double ComputeVLimit(const LimitInputs& in) {
  static const Extended80 degrees_to_radians = DegreesToRadians();
  const Extended80 radians = Extended64(Operation::Multiply, in.Obliquity, degrees_to_radians);
  const Extended80 cosine = ExtendedFunction(Function::Cosine, radians);
  const Extended80 root_mass = ExtendedFunction(Function::SquareRoot, Widen(in.Mass));
  // The denominator is narrowed to a double before it is tested and divided by, while the
  // numerator stays extended. Keeping it extended could change the last bit of the result.
  const double den = NarrowToDouble(Extended64(Operation::Multiply, cosine, root_mass));
  // A mass of zero or an angle past 90 degrees ends here, and the caller receives the zero or
  // negative denominator itself.
  if (den <= 0) return den;
  const Extended80 root_thickness_feet =
      ExtendedFunction(Function::SquareRoot, Extended64(Operation::Divide, in.Thickness, 12.0));
  const Extended80 diameter_feet = Extended64(Operation::Divide, in.Diameter, 12.0);
  // The grouping is part of the result: each product rounds, so multiplying the root by the
  // diameter first could give other bits.
  const Extended80 scaled = Extended64(Operation::Multiply, diameter_feet, in.FCoefficient);
  const Extended80 numerator = Extended64(Operation::Multiply, root_thickness_feet, scaled);
  return NarrowToDouble(Extended64(Operation::Divide, numerator, den));
}

namespace {

double LinearAtRange1000(Extended80 degrees) {
  static const Extended80 degrees_to_radians = DegreesToRadians();
  const Extended80 radians = Extended64(Operation::Multiply, degrees, degrees_to_radians);
  const Extended80 tangent = ExtendedFunction(Function::Tangent, radians);
  return NarrowToDouble(Extended64(Operation::Multiply, tangent, 1000.0));
}

}  // namespace

double MinutesToLinear(double minutes) { return LinearAtRange1000(Extended64(Operation::Divide, minutes, 60.0)); }

double MilsToLinear(double mils) {
  // 0.05625 has no finite binary form; rounding the decimal text straight to 64 bits avoids the
  // larger error of a double literal.
  static const Extended80 degrees_per_mil = ExtendedConstant("0.05625");
  return LinearAtRange1000(Extended64(Operation::Multiply, degrees_per_mil, mils));
}

DispersionOutcome ComputeDispersion(double mean_dispersion, Measure measure) {
  static const Extended80 deviation_factor = ExtendedConstant("1.25331");
  static const Extended80 zone_factor = ExtendedConstant("0.67448975");
  // Takes an extended value or a double, and the two paths below use one each. Doubling comes
  // first and is exact within range, which leaves the product with zone_factor and the narrowing
  // as the roundings.
  const auto zone_from = [&](auto deviation) {
    return NarrowToDouble(Extended64(Operation::Multiply, Extended64(Operation::Multiply, deviation, 2.0), zone_factor));
  };

  const Extended80 deviation = Extended64(Operation::Multiply, deviation_factor, mean_dispersion);
  DispersionOutcome outcome{NarrowToDouble(deviation), zone_from(deviation)};
  // Only the two angular measures convert; any other value keeps these.
  if (measure != Measure::Minutes && measure != Measure::Mils) return outcome;

  const double base = measure == Measure::Minutes ? MinutesToLinear(mean_dispersion) : MilsToLinear(mean_dispersion);
  outcome.StdDev = NarrowToDouble(Extended64(Operation::Multiply, deviation_factor, base));
  // Starts from the deviation already narrowed to a double, whereas the unconverted path above
  // passes the extended one; swapping them could alter the last bit.
  outcome.Zone50 = zone_from(outcome.StdDev);
  return outcome;
}

}  // namespace orbisan::reference
