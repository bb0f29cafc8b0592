// SPDX-License-Identifier: GPL-3.0-or-later
#include "trig_series.h"

#include <array>
#include <cstdint>

namespace orbisan::trig_series {
namespace {

using std::uint64_t;

// (a * b) >> FractionBits, less than 17 units too small: the product of
// the two low halves, which would add under 16 units, is left out. The
// product's value must stay below 16.
constexpr UInt128 Multiply(UInt128 a, UInt128 b) {
  const auto a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
  const auto b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
  const UInt128 cross = UInt128{a0} * b1;
  const UInt128 crossToo = UInt128{a1} * b0;
  const UInt128 middle = UInt128{static_cast<uint64_t>(cross)} + static_cast<uint64_t>(crossToo);
  const UInt128 top = UInt128{a1} * b1 + (cross >> 64) + (crossToo >> 64) + (middle >> 64);
  // top * 2^128 + (middle mod 2^64) * 2^64, shifted down.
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

// How many terms of a series with these coefficients leave a tail below
// TailBound, for each bit length of y (y < 2^(length - FractionBits)) up to
// the largest y the series takes. The terms shrink at least twofold, so the
// tail is below twice the first term left out.
template <std::size_t Terms>
constexpr std::array<unsigned char, 129> TermsNeeded(const std::array<UInt128, Terms>& coefficients, UInt128 limit) {
  const UInt128 largestSquare = Multiply(limit, limit) + 1;
  std::array<unsigned char, 129> needed{};
  for (int length = 0; length <= 128; ++length) {
    const UInt128 power2 = length == 0 ? 0 : length >= 128 ? ~UInt128{0} : UInt128{1} << length;
    const UInt128 largest = power2 < largestSquare ? power2 : largestSquare;
    unsigned n = 1;
    UInt128 power = largest;
    while (n < Terms && Multiply(power, coefficients[n]) >= TailBound / 2) {
      power = Multiply(power, largest);
      ++n;
    }
    needed[static_cast<std::size_t>(length)] = static_cast<unsigned char>(n);
  }
  return needed;
}

constexpr std::array<unsigned char, 129> CosineTermsNeeded = TermsNeeded(CosineCoefficients, CosineLimit);
constexpr std::array<unsigned char, 129> TangentTermsNeeded = TermsNeeded(TangentCoefficients, TangentLimit);

// Whether the table's last term is below the tail's share at the largest y.
template <std::size_t Terms>
constexpr bool Enough(const std::array<UInt128, Terms>& coefficients, UInt128 limit) {
  const UInt128 largestSquare = Multiply(limit, limit) + 1;
  UInt128 power = One;
  for (std::size_t n = 1; n < Terms; ++n) power = Multiply(power, largestSquare);
  return Multiply(power, coefficients[Terms - 1]) < TailBound / 2;
}
static_assert(Enough(CosineCoefficients, CosineLimit) && Enough(TangentCoefficients, TangentLimit),
              "the series hold enough terms for their whole domain");

}  // namespace

// 1 - y/2! + y^2/4! - ..., by Horner's rule from the last term needed: each
// step is c_k - y * (the rest), which stays positive, for the next
// coefficient times y is less than this one. With y below 1.11 an error
// grows by at most that factor a step.
UInt128 Cosine(UInt128 x) {
  const UInt128 y = Multiply(x, x);
  const unsigned terms = CosineTermsNeeded[static_cast<std::size_t>(BitLength(y))];
  UInt128 sum = CosineCoefficients[terms - 1];
  for (unsigned k = terms - 1; k-- > 0;) sum = CosineCoefficients[k] - Multiply(y, sum);
  return sum;
}

// T_0 + T_1 y + T_2 y^2 + ..., by Horner's rule; the T_k shrink by about
// (2/pi)^2 a term, so a small y needs few of them.
UInt128 TangentOverArgument(UInt128 x) {
  const UInt128 y = Multiply(x, x);
  const unsigned terms = TangentTermsNeeded[static_cast<std::size_t>(BitLength(y))];
  UInt128 sum = TangentCoefficients[terms - 1];
  for (unsigned k = terms - 1; k-- > 0;) sum = TangentCoefficients[k] + Multiply(y, sum);
  return sum;
}

}  // namespace orbisan::trig_series
