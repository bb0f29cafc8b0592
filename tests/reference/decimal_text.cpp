// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_text.h"

#include "gmp_words.h"

#include <gmpxx.h>
#include <mpfr.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orbisan::reference {
namespace {

// MPFR's exponent range is per thread; it is the doubles' while one of these
// lives, so that a result rounds to subnormals as a double does.
class DoubleRange {
public:
  DoubleRange() : savedMin_(mpfr_get_emin()), savedMax_(mpfr_get_emax()) {
    // MPFR writes a number as m * 2^e with 0.5 <= m < 1, so the smallest subnormal 2^-1074 has the
    // exponent -1073, and no finite double needs one above 1024.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
  }
  ~DoubleRange() {
    mpfr_set_emin(savedMin_);
    mpfr_set_emax(savedMax_);
  }
  DoubleRange(const DoubleRange&) = delete;
  DoubleRange& operator=(const DoubleRange&) = delete;

private:
  mpfr_exp_t savedMin_;
  mpfr_exp_t savedMax_;
};

// digits * 10^exponent rounded once to a double, subnormals included.
double NearestDouble(const mpz_class& digits, long exponent) {
  // Must live until the return: the conversion, the range check and the subnormal rounding below
  // all rely on these exponent bounds.
  const DoubleRange range;
  MPFR_DECL_INIT(result, 53);
  int ternary = 0;
  if (exponent >= 0) {
    // The product is formed in whole integers first, so the conversion to 53 bits is the only
    // rounding; a separately rounded power of ten would bring in a second.
    ternary = mpfr_set_z(result, mpz_class(digits * PowerOfTen(exponent)).get_mpz_t(), MPFR_RNDN);
  } else {
    mpq_class quotient(digits, PowerOfTen(-exponent));
    // GMP's rational functions expect lowest terms, which the constructor does not establish: 25
    // over 100 becomes 1 over 4 here.
    quotient.canonicalize();
    ternary = mpfr_set_q(result, quotient.get_mpq_t(), MPFR_RNDN);
  }
  ternary = mpfr_check_range(result, ternary, MPFR_RNDN);
  // A subnormal has room for fewer than 53 bits. The ternary value tells MPFR on which side of the
  // exact value the first rounding fell, so that a tie which that rounding created is not settled
  // the wrong way.
  mpfr_subnormalize(result, ternary, MPFR_RNDN);
  return mpfr_get_d(result, MPFR_RNDN);
}

// |x| = Digits * 10^(Exponent - Digits.size()), as MPFR writes it.
struct SignificantDigits {
  std::string Digits;
  long Exponent;
};

SignificantDigits Rounded(double x, std::size_t count, mpfr_rnd_t rounding) {
  MPFR_DECL_INIT(exact, 53);
  mpfr_set_d(exact, std::fabs(x), MPFR_RNDN);
  mpfr_exp_t exponent = 0;
  char* raw = mpfr_get_str(nullptr, &exponent, 10, count, exact, rounding);
  // Copies the text before MPFR's buffer is freed. Trailing zeros are kept, and the point is
  // understood before the first digit: 150 at three digits gives "150" with Exponent 3.
  SignificantDigits digits{raw, static_cast<long>(exponent)};
  mpfr_free_str(raw);
  return digits;
}

bool ReadsBack(const SignificantDigits& candidate, double magnitude) {
  // Moves the point from before the first digit to behind the last: "15" with Exponent 3 stands
  // for 15 * 10^1.
  const long exponent = candidate.Exponent - static_cast<long>(candidate.Digits.size());
  return NearestDouble(mpz_class(candidate.Digits, 10), exponent) == magnitude;
}

SignificantDigits WithoutTrailingZeros(SignificantDigits digits) {
  while (digits.Digits.size() > 1 && digits.Digits.back() == '0') digits.Digits.pop_back();
  return digits;
}

SignificantDigits ShortestDigits(double magnitude) {
  // A normal double's digits of 15 or fewer, where some read back, are its
  // 15 nearest without their trailing zeros: such a decimal comes back from
  // the double unchanged at 15 digits. That spares trying each length.
  std::size_t first = 1;
  // Subnormals have fewer bits, so 15 digits that read back need not be the shortest: the smallest
  // would give 4.94065645841247e-324 where 5e-324 is enough.
  if (magnitude >= 0x1p-1022) {
    const SignificantDigits fifteen = Rounded(magnitude, 15, MPFR_RNDN);
    if (ReadsBack(fifteen, magnitude)) return WithoutTrailingZeros(fifteen);
    first = 16;
  }
  // Ends at 17 digits at the latest, since the nearest decimal of that length identifies any
  // double.
  for (std::size_t count = first;; ++count) {
    // The nearest digits first; where they miss, the neighbour on the other
    // side may still read back, as below a power of two, where the gap is
    // half as wide as above.
    for (mpfr_rnd_t rounding : {MPFR_RNDN, MPFR_RNDD, MPFR_RNDU}) {
      // For 2^-44, 5.6843418860808014...e-14, the nearest 16 digits end in 801 and miss; rounding
      // up gives 5.684341886080802e-14, which reads back.
      SignificantDigits candidate = Rounded(magnitude, count, rounding);
      if (ReadsBack(candidate, magnitude)) return WithoutTrailingZeros(candidate);
    }
  }
}

std::string ExponentText(long exponent) {
  std::string text = exponent < 0 ? "e-" : "e+";
  const long magnitude = std::labs(exponent);
  if (magnitude < 10) text += '0';
  char buffer[8];
  return text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr);
}

std::string WithPoint(const std::string& digits, std::size_t integerCount) {
  if (integerCount >= digits.size()) return digits;
  return digits.substr(0, integerCount) + "." + digits.substr(integerCount);
}

// The exact decimal value of an integral magnitude.
std::string IntegerDigits(double magnitude) {
  MPFR_DECL_INIT(exact, 53);
  mpfr_set_d(exact, magnitude, MPFR_RNDN);
  mpz_class integer;
  // Nothing is rounded here: ShortestText calls this only when its digits end at or before the
  // units place, where the double is an integer.
  mpfr_get_z(integer.get_mpz_t(), exact, MPFR_RNDN);
  return integer.get_str();
}

std::string Sign(double x) { return std::signbit(x) ? "-" : ""; }

}  // namespace

std::string ShortestText(double x) {
  if (x == 0) return Sign(x) + "0";
  const double magnitude = std::fabs(x);
  const SignificantDigits shortest = ShortestDigits(magnitude);
  const long count = static_cast<long>(shortest.Digits.size());
  const std::string scientific = WithPoint(shortest.Digits, 1) + ExponentText(shortest.Exponent - 1);
  std::string plain;
  if (shortest.Exponent <= 0)
    plain = "0." + std::string(static_cast<std::size_t>(-shortest.Exponent), '0') + shortest.Digits;
  else if (shortest.Exponent < count)
    plain = WithPoint(shortest.Digits, static_cast<std::size_t>(shortest.Exponent));
  else
    plain = std::string(static_cast<std::size_t>(shortest.Exponent), '0');  // its length decides
  // Lengths are compared without the sign, and a tie stays plain: "0.001" and "1e-03" both take
  // five characters, while "0.0001" loses to "1e-04".
  if (plain.size() > scientific.size()) return Sign(x) + scientific;
  // An integer in plain form shows its exact digits, beyond 2^53 more than
  // the shortest ones.
  if (shortest.Exponent >= count) plain = IntegerDigits(magnitude);
  return Sign(x) + plain;
}

std::string FixedText(double x, int places) {
  MPFR_DECL_INIT(exact, 53);
  mpfr_set_d(exact, std::fabs(x), MPFR_RNDN);
  mpz_class mantissa;
  const long exponent = mpfr_get_z_2exp(mantissa.get_mpz_t(), exact);
  mpz_class numerator = mantissa * PowerOfTen(places);
  mpz_class denominator = 1;
  if (exponent >= 0)
    numerator <<= static_cast<mp_bitcnt_t>(exponent);
  else
    denominator <<= static_cast<mp_bitcnt_t>(-exponent);
  mpz_class quotient;
  mpz_class remainder;
  mpz_fdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), numerator.get_mpz_t(), denominator.get_mpz_t());
  // Twice the remainder against the denominator finds the half exactly. At three places 0.0625
  // gives 62.5 and stays at the even 62, while 0.1875 gives 187.5 and goes up to 188.
  const int againstHalf = cmp(mpz_class(2 * remainder), denominator);
  if (againstHalf > 0 || (againstHalf == 0 && mpz_odd_p(quotient.get_mpz_t()))) ++quotient;
  std::string digits = quotient.get_str();
  const auto fraction = static_cast<std::size_t>(places);
  // Leaves at least one digit before the point: 62 at three places becomes "0062", then "0.062".
  if (digits.size() <= fraction) digits.insert(0, fraction + 1 - digits.size(), '0');
  return Sign(x) + WithPoint(digits, digits.size() - fraction);
}

std::string ScientificText(double x, int places) {
  const auto count = static_cast<std::size_t>(places) + 1;
  if (x == 0) return Sign(x) + WithPoint(std::string(count, '0'), 1) + "e+00";
  const SignificantDigits digits = Rounded(x, count, MPFR_RNDN);
  // A carry into a new power of ten is already in Exponent: 9.99 at one place gives "10" with
  // Exponent 2, hence "1.0e+01".
  return Sign(x) + WithPoint(digits.Digits, 1) + ExponentText(digits.Exponent - 1);
}

std::optional<double> ParseDouble(std::string_view text) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  std::string digits;
  long pointShift = 0;
  bool seenPoint = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      digits += c;
      // Digits are gathered as one integer, and the shift makes up for the point: "2.5E-1" becomes
      // 25 with a shift of -1 and an exponent of -1, so 25 * 10^-2.
      if (seenPoint) --pointShift;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  long exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    const bool negativeExponent = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const auto read = std::from_chars(text.data() + at, text.data() + text.size(), exponent);
    if (read.ec != std::errc() || read.ptr == text.data() + at) return std::nullopt;
    at = static_cast<std::size_t>(read.ptr - text.data());
    if (negativeExponent) exponent = -exponent;
  }
  if (at != text.size()) return std::nullopt;
  // The explicit base matters: by default GMP would take the leading zero of "0009" as a sign of
  // octal.
  const mpz_class value(digits, 10);
  double magnitude = 0;
  if (value != 0) {
    // Far beyond either end the answer is known without the powers of ten.
    const auto significant = static_cast<long>(mpz_sizeinbase(value.get_mpz_t(), 10));
    const long magnitudeExponent = exponent + pointShift + significant;
    // The estimate may be one too high, as mpz_sizeinbase may be, but doubles end near 10^308 and
    // 10^-324, so 400 leaves ample room on both sides.
    if (magnitudeExponent > 400 || magnitudeExponent < -400) return std::nullopt;
    magnitude = NearestDouble(value, exponent + pointShift);
    if (magnitude == 0 || std::isinf(magnitude)) return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

#if defined(__cpp_lib_to_chars)
std::string QuickShortestText(double x) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

std::string QuickFixedText(double x, int places) {
  // The largest doubles take 309 digits before the point; with a sign and the point that leaves
  // room for 89 places, which callers must not exceed at that size.
  char buffer[400];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, places).ptr);
}
#else
std::string QuickShortestText(double x) { return ShortestText(x); }
std::string QuickFixedText(double x, int places) { return FixedText(x, places); }
#endif

}  // namespace orbisan::reference
