// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes: a mode, a width, a number of decimals, then the value: its raw
// bits, or an integer times a power of two so that exact half-way values
// (2.5, 0.125) come up often. The text must be the one worked out on the
// value's exact decimal expansion.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <mpfr.h>

#include "mpfr_reference.h"
#include "number_text.h"
#include "property_check.h"

namespace {

using orbisan::fuzz::Require;

// Memory and time grow with both; the window asks for at most 4 and 3.
constexpr int WidthSpan = 70;     // -5 to 64
constexpr int DecimalsSpan = 67;  // -2 to 64

double DecodeValue(std::uint8_t mode, const std::uint8_t* bytes) {
  std::uint64_t bits;
  std::memcpy(&bits, bytes, sizeof bits);
  if (mode % 2 == 0) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  const auto integer = static_cast<std::int32_t>(bits);
  const int power = static_cast<int>((bits >> 32) % 80) - 60;
  return std::ldexp(static_cast<double>(integer), power);
}

// Independent of the reference's digit handling: the text read back lies
// within half a unit of its last decimal of the pre-rounded value, which
// lies within half a unit of the 17th place (below 10) or of the 17th
// significant digit (a bound loose enough for any log10 rounding).
bool ReadsBackNearValue(const std::string& text, double value, std::int32_t decimals) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  constexpr mpfr_prec_t Precision = 4096;  // far more than 309 + 64 digits need
  mpfr_t shown, slack, unit;
  mpfr_inits2(Precision, shown, slack, unit, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_str(shown, digits.c_str(), 10, MPFR_RNDN);
  const long places = std::max(decimals, 0);
  mpfr_ui_pow_ui(unit, 10, static_cast<unsigned long>(places), MPFR_RNDN);
  mpfr_div(shown, shown, unit, MPFR_RNDN);
  mpfr_sub_d(shown, shown, std::fabs(value), MPFR_RNDN);
  mpfr_abs(shown, shown, MPFR_RNDN);

  mpfr_ui_div(slack, 1, unit, MPFR_RNDN);
  const long preRoundExponent = std::fabs(value) < 10 ? -17 : static_cast<long>(std::floor(std::log10(std::fabs(value)))) - 16;
  mpfr_set_ui(unit, 10, MPFR_RNDN);
  mpfr_pow_si(unit, unit, preRoundExponent, MPFR_RNDN);
  mpfr_add(slack, slack, unit, MPFR_RNDN);
  mpfr_div_2ui(slack, slack, 1, MPFR_RNDN);
  mpfr_mul_d(slack, slack, 1 + 0x1p-40, MPFR_RNDN);
  const bool near = mpfr_lessequal_p(shown, slack) != 0;
  mpfr_clears(shown, slack, unit, static_cast<mpfr_ptr>(nullptr));
  return near;
}

std::string Describe(double value, std::int32_t width, std::int32_t decimals) {
  std::string bytes(sizeof value + 2 * sizeof(std::int32_t), '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  std::memcpy(bytes.data() + sizeof value, &width, sizeof width);
  std::memcpy(bytes.data() + sizeof value + sizeof width, &decimals, sizeof decimals);
  return bytes;
}

void CheckFormatFixed(double value, std::int32_t width, std::int32_t decimals) {
  const std::string input = Describe(value, width, decimals);
  const std::string text = orbisan::FormatFixed(value, width, decimals);
  Require(static_cast<std::int64_t>(text.size()) >= width, "the text is at least as long as the width", input);
  if (!std::isfinite(value)) return;

  const std::size_t point = text.find('.');
  const std::size_t shownDecimals = point == std::string::npos ? 0 : text.size() - point - 1;
  Require(static_cast<std::int64_t>(shownDecimals) == std::max(decimals, 0), "exactly the requested decimals", input);
  Require(ReadsBackNearValue(text, value, decimals), "the text reads back to the value rounded to its decimals", input);
  Require(text == orbisan::reference::FormatFixed(value, width, decimals),
          "the text is the exact value pre-rounded to 17 places or 18/19 digits, then rounded half up", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 + sizeof(std::uint64_t)) return 0;
  const std::int32_t width = data[1] % WidthSpan - 5;
  const std::int32_t decimals = data[2] % DecimalsSpan - 2;
  CheckFormatFixed(DecodeValue(data[0], data + 3), width, decimals);
  return 0;
}
