#include "trig_series.h"

#include <array>
#include <cstdint>

namespace orbisan::trig_series {
namespace {

using std::uint64_t;

// (a * b) >> FractionBits, truncated: under one unit too small. The
// product's value must stay below 16.
constexpr UInt128 Multiply(UInt128 a, UInt128 b) {
  const auto a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
  const auto b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
  const UInt128 low = UInt128{a0} * b0;
  const UInt128 cross = UInt128{a0} * b1;
  const UInt128 crossToo = UInt128{a1} * b0;
  const UInt128 middle = (low >> 64) + static_cast<uint64_t>(cross) + static_cast<uint64_t>(crossToo);
  const UInt128 top = UInt128{a1} * b1 + (cross >> 64) + (crossToo >> 64) + (middle >> 64);
  // The product is top * 2^128 + (middle mod 2^64) * 2^64 + (low mod 2^64).
  return (top << (128 - FractionBits)) | (static_cast<uint64_t>(middle) >> (FractionBits - 64));
}

// The cosine's coefficients 1/(2k)!, truncated, while (2k)! fits in 128 bits.
constexpr int CosineTerms = 18;
constexpr std::array<UInt128, CosineTerms> CosineCoefficients = [] {
  std::array<UInt128, CosineTerms> coefficients{};
  UInt128 factorial = 1;
  for (unsigned k = 0; k < CosineTerms; ++k) {
    if (k > 0) factorial *= (2 * k - 1) * (2 * k);
    coefficients[k] = One / factorial;
  }
  return coefficients;
}();

// The coefficients T_k of tan x = sum of T_k x^(2k+1): from tan' = 1 + tan^2,
// (2k + 1) T_k is the sum of T_j T_(k-1-j) over j < k (T_0 = 1).
constexpr int TangentTerms = 28;
constexpr std::array<UInt128, TangentTerms> TangentCoefficients = [] {
  std::array<UInt128, TangentTerms> coefficients{};
  coefficients[0] = One;
  for (unsigned k = 1; k < TangentTerms; ++k) {
    UInt128 sum = 0;
    for (unsigned j = 0; j < k; ++j) sum += Multiply(coefficients[j], coefficients[k - 1 - j]);
    coefficients[k] = sum / (2 * k + 1);
  }
  return coefficients;
}();

// How many terms leave a tail below 2^-126: the largest term left out,
// y^n times the coefficient's size, estimated in doubles. The estimate only
// decides how much work is done; the result is bounded either way.
template <class Shrink>
unsigned TermsFor(UInt128 y, unsigned most, Shrink shrink) {
  const double square = static_cast<double>(y) * 0x1p-124;
  double term = 1;
  for (unsigned n = 1; n < most; ++n) {
    term *= shrink(square, n);
    if (term < 0x1p-130) return n;
  }
  return most;
}

}  // namespace

// 1 - y/2! + y^2/4! - ..., by Horner's rule from the last term needed: each
// step is c_k - y * (the rest), which stays positive, for the next
// coefficient times y is less than this one. With y below 1.11 an error
// grows by at most that factor a step.
UInt128 Cosine(UInt128 x) {
  const UInt128 y = Multiply(x, x);
  const unsigned terms = TermsFor(y, CosineTerms, [](double s, unsigned k) { return s / ((2 * k - 1) * (2 * k)); });
  UInt128 sum = CosineCoefficients[terms - 1];
  for (unsigned k = terms - 1; k-- > 0;) sum = CosineCoefficients[k] - Multiply(y, sum);
  return sum;
}

// T_0 + T_1 y + T_2 y^2 + ..., by Horner's rule; the T_k shrink by about
// (2/pi)^2 a term, so a small y needs few of them.
UInt128 TangentOverArgument(UInt128 x) {
  const UInt128 y = Multiply(x, x);
  const unsigned terms = TermsFor(y, TangentTerms, [](double s, unsigned) { return s * 0.406; });
  UInt128 sum = TangentCoefficients[terms - 1];
  for (unsigned k = terms - 1; k-- > 0;) sum = TangentCoefficients[k] + Multiply(y, sum);
  return sum;
}

}  // namespace orbisan::trig_series
