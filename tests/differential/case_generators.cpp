// SPDX-License-Identifier: GPL-3.0-or-later
#include "case_generators.h"

#include <gmpxx.h>
#include <mpfr.h>

#include <algorithm>
#include <charconv>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>

#include "bit_cast.h"
#include "decimal_text.h"
#include "entry_fields.h"
#include "gmp_words.h"

namespace orbisan::differential {

// The sum can round to just above high when Unit() is close to 1; the min keeps the result within
// the range.
double Rng::Uniform(double low, double high) { return std::min(high, low + (high - low) * Unit()); }

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Moves x by steps representable doubles, upwards for a positive count and downwards for a
// negative one. At most one of the loops runs, and 0 steps give x back. Going up from the largest
// finite double yields infinity, so callers near that end must accept it.
double Neighbour(double x, int steps) {
  for (; steps > 0; --steps) x = std::nextafter(x, Infinity);
  for (; steps < 0; ++steps) x = std::nextafter(x, -Infinity);
  return x;
}

std::string IntegerText(std::int64_t n) {
  // The longest value, the least int64, takes 20 characters with its sign. to_chars writes no
  // terminating null, which is why the string is built from the start and the returned end
  // pointer.
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

std::string DoubleText(double x) { return reference::ShortestText(x); }

// The double nearest a decimal text, correctly rounded whatever the locale;
// 0 beyond the doubles' range.
double DoubleFrom(std::string_view text) { return reference::ParseDouble(text).value_or(0); }

// A count of 0 gives an empty string. With nonzero_first the first digit comes from 1 to 9, so the
// number really has count significant digits; without it leading zeros can occur.
std::string RandomDigits(Rng& rng, std::int64_t count, bool nonzero_first) {
  std::string digits;
  for (std::int64_t i = 0; i < count; ++i)
    digits += static_cast<char>('0' + (i == 0 && nonzero_first ? 1 + rng.Below(9) : rng.Below(10)));
  return digits;
}

// value = Digits * 10^Exponent
struct Decimal {
  // Digits carries no sign and may be longer than any built-in integer holds. The sign is chosen
  // separately, when Render writes the text.
  std::string Digits;
  std::int64_t Exponent;
};

// m * 2^e written out in full.
Decimal ExactDecimal(const mpz_class& mantissa, long exponent2) {
  // A whole number needs no power of ten: the shift gives all its digits, and the exponent stays
  // 0.
  if (exponent2 >= 0) return {mpz_class(mantissa << static_cast<mp_bitcnt_t>(exponent2)).get_str(), 0};
  // Since 2^-k = 5^k * 10^-k, multiplying by 5^k turns the binary fraction into an integer over a
  // power of ten without any rounding. For 3 * 2^-2 that is 3 * 25 = 75 with exponent -2, or 0.75.
  mpz_class five_power;
  mpz_ui_pow_ui(five_power.get_mpz_t(), 5, static_cast<unsigned long>(-exponent2));
  return {mpz_class(mantissa * five_power).get_str(), exponent2};
}

// mpfr_get_str returns bare digits with the point understood before the first of them, so the
// exponent is lowered by the number of digits to make them an integer. For 0.125 and 3 digits it
// gives "125" and exponent 0, hence 125 * 10^-3.
Decimal RoundedDecimal(mpfr_srcptr exact, std::size_t digits, mpfr_rnd_t rounding) {
  mpfr_exp_t exponent = 0;
  char* raw = mpfr_get_str(nullptr, &exponent, 10, digits, exact, rounding);
  std::string text(raw);
  mpfr_free_str(raw);
  // The sign has to go before the size is taken below, or it would count as a digit and shift the
  // exponent by one.
  if (text[0] == '-') text.erase(0, 1);
  return {text, static_cast<std::int64_t>(exponent) - static_cast<std::int64_t>(text.size())};
}

// Adds units of the last digit given. A carry may lengthen the digits, 999 to 1000, but the
// exponent still belongs to the last digit, so the value stays right. The digits must not start
// with a superfluous zero, because GMP would then read them as octal.
Decimal Nudged(const Decimal& decimal, int units) {
  mpz_class digits(decimal.Digits);
  digits += units;
  // Digits has no room for a minus sign, so a nudge below zero stops at zero.
  if (digits < 0) digits = 0;
  return {digits.get_str(), decimal.Exponent};
}

// One of the many ways a user might write the same number.
std::string Render(Rng& rng, const Decimal& decimal, bool negative) {
  // The text is built from left to right: spaces, sign, digits in one of three layouts, exponent.
  // Whatever a layout does with the point is made up for in exponent, so the value written is that
  // of decimal in each layout. With 125 * 10^-2 the layouts give "125e-2", "1.25" or, with the
  // point after the second digit, "12.5e-1", and "1.25" again.
  std::string text;
  if (rng.Chance(0.08)) text.append(static_cast<std::size_t>(rng.Between(1, 3)), ' ');
  if (negative)
    text += '-';
  else if (rng.Chance(0.15))
    text += '+';
  std::string digits = decimal.Digits;
  // The zeros go in before length is taken, so that the point positions computed from it count
  // them too.
  if (rng.Chance(0.1)) digits.insert(0, static_cast<std::size_t>(rng.Between(1, 3)), '0');
  std::int64_t exponent = decimal.Exponent;
  const auto length = static_cast<std::int64_t>(digits.size());
  switch (rng.Below(3)) {
    case 0:
      text += digits;
      if (rng.Chance(0.2)) text += '.';
      break;
    case 1: {
      // The point may fall before the first digit or after the last, which gives ".125" and
      // "125.".
      const auto point = static_cast<std::size_t>(rng.Between(0, length));
      text.append(digits, 0, point).append(".").append(digits, point);
      // The digits now behind the point must be given back: for 125 * 10^-2 with the point after
      // the first digit, -2 + 3 - 1 = 0 and no exponent is needed.
      exponent += length - static_cast<std::int64_t>(point);
      break;
    }
    default:
      // Plain notation without an exponent, used while it adds at most 30 zeros or 60 places.
      // Outside those limits the digits are written as they are and the exponent follows.
      if (exponent >= 0 && exponent <= 30) {
        text += digits;
        text.append(static_cast<std::size_t>(exponent), '0');
        exponent = 0;
      } else if (exponent < 0 && exponent >= -60) {
        const std::int64_t places = -exponent;
        // All the digits lie behind the point, with zeros filling the gap: 5 * 10^-3 has 3 places
        // and 1 digit, so two zeros go in, ".005" or "0.005".
        if (places >= length) {
          if (rng.Chance(0.5)) text += '0';
          text += '.';
          text.append(static_cast<std::size_t>(places - length), '0');
          text += digits;
        } else {
          const auto point = static_cast<std::size_t>(length - places);
          text.append(digits, 0, point).append(".").append(digits, point);
        }
        // The point has used up the exponent; left as it was, it would be written again below and
        // scale the value twice.
        exponent = 0;
      } else {
        text += digits;
      }
      break;
  }
  // A remaining exponent must be written. One of 0 changes nothing and is added now and then, to
  // give forms such as "5e0".
  if (exponent != 0 || rng.Chance(0.05)) {
    text += rng.Chance(0.5) ? 'e' : 'E';
    if (exponent < 0)
      text += '-';
    else if (rng.Chance(0.3))
      text += '+';
    if (rng.Chance(0.05)) text.append(static_cast<std::size_t>(rng.Between(1, 4)), '0');
    // The minus sign is already written, and zeros may stand after it, so the number itself goes
    // in without its sign.
    text += IntegerText(exponent < 0 ? -exponent : exponent);
  }
  return text;
}

// A binary format's canonical values m * 2^e: normal ones have a full
// significand, subnormal ones the least exponent.
struct BinaryFormat {
  // Counts the leading bit, including for the double, whose encoding does not store it.
  int Precision;
  long LeastExponent;     // of the last significand bit of a subnormal
  long GreatestExponent;  // of the last significand bit of the largest finite
};
// The largest double is (2^53 - 1) * 2^971 and the least positive one 2^-1074. The extended format
// below has the same shape with 64 bits.
constexpr BinaryFormat DoubleFormat{53, -1074, 971};
constexpr BinaryFormat ExtendedFormat{64, -16445, 16320};

// Gives a number from 0 to 2^bits - 1. Whole 64-bit words are strung together and the surplus is
// shifted out: 52 bits take one word and drop 12 bits, 65 bits take two words and drop 63.
mpz_class RandomSignificand(Rng& rng, int bits) {
  mpz_class value = 0;
  for (int filled = 0; filled < bits; filled += 64) value = (value << 64) + reference::MpzFromUint64(rng.Bits());
  const int excess = ((bits + 63) / 64) * 64 - bits;
  value >>= static_cast<mp_bitcnt_t>(excess);
  return value;
}

// A midpoint between two neighbouring values of the format, chosen from the
// regions where the narrowing is most likely to go wrong.
struct Midpoint {
  mpz_class Mantissa;
  long Exponent;
};

Midpoint RandomMidpoint(Rng& rng, const BinaryFormat& format) {
  // The least significand of a normal value. Adding it to Precision - 1 random bits sets the
  // leading bit, so the sum has exactly Precision bits.
  const mpz_class top = mpz_class(1) << static_cast<mp_bitcnt_t>(format.Precision - 1);
  mpz_class significand = RandomSignificand(rng, format.Precision - 1) + top;
  long exponent = 0;
  const long unit = -(format.Precision - 1);  // exponent of the last bit for values in [1, 2)
  switch (rng.Below(8)) {
    case 0:
    case 1:
      // Ordinary magnitudes, from 2^-70 to just under 2^81.
      exponent = unit + rng.Between(-70, 80);
      break;
    case 2:
      // The whole exponent range with equal weight, so very large and very small values come up as
      // often as everyday ones.
      exponent = rng.Between(format.LeastExponent, format.GreatestExponent);
      break;
    case 3:
      // The top of the range. With all bits set and the greatest exponent, the midpoint above is
      // the point from which rounding to nearest overflows.
      exponent = format.GreatestExponent - rng.Between(0, 8);
      if (rng.Chance(0.5)) significand = (top << 1) - 1;
      break;
    case 4:
      // Around the least normal value, which is top at LeastExponent. Below it the numbers turn
      // subnormal and lose bits.
      exponent = format.LeastExponent + rng.Between(0, 8);
      if (rng.Chance(0.3)) significand = top;
      break;
    case 5:
      exponent = format.LeastExponent;
      // Fewer bits than a normal value has, always at the least exponent. A zero is replaced by 1,
      // so that the midpoint below it is still positive: half the least subnormal.
      significand = RandomSignificand(rng, static_cast<int>(rng.Between(1, format.Precision - 1)));
      if (significand == 0) significand = 1;
      break;
    case 6:
      exponent = rng.Between(0, 12);  // integers of 16 to 26 digits
      break;
    default:
      exponent = unit + rng.Between(-20, 20);
      if (rng.Chance(0.5)) significand = top;  // powers of two: the gap below is half the gap above
      break;
  }
  const bool below = rng.Chance(0.5);
  // Neighbours lie one unit of the last bit apart, so the midpoint above m * 2^e is (2m + 1) *
  // 2^(e - 1).
  if (!below) return {2 * significand + 1, exponent - 1};
  // Below a power of two the spacing halves, so the midpoint is a quarter unit away. For the
  // double 1.0, with m = 2^52 and e = -52, it is (2^54 - 1) * 2^-54 = 1 - 2^-54. At the least
  // exponent the subnormals below keep the same spacing, and the ordinary formula on the next line
  // holds.
  if (significand == top && exponent > format.LeastExponent) return {4 * significand - 1, exponent - 2};
  return {2 * significand - 1, exponent - 1};
}

// Writes a decimal that lies on a midpoint or so close to one that a parser which rounds twice, or
// drops late digits, may choose the wrong neighbour. least_digits is the digit count around which
// the shortened texts are centred.
std::string NearTieText(Rng& rng, const BinaryFormat& format, std::int64_t least_digits) {
  const Midpoint midpoint = RandomMidpoint(rng, format);
  // A power of two adds about 0.3 digits to an integer. For a negative exponent it is the power of
  // five in ExactDecimal that counts, with about 0.7 digits each. The estimate keeps the exact
  // form to texts of about 130 digits.
  const long decimal_length_estimate =
      midpoint.Exponent >= 0 ? (midpoint.Exponent + 70) * 3 / 10 : 20 - midpoint.Exponent * 7 / 10;
  Decimal decimal;
  if (decimal_length_estimate <= 130 && rng.Chance(0.3)) {
    decimal = ExactDecimal(midpoint.Mantissa, midpoint.Exponent);
  } else {
    mpfr_t exact;
    // A midpoint has at most 64 + 2 = 66 significant bits, so 80 hold it exactly. The rounding to
    // decimal in RoundedDecimal is then the first and sole one.
    mpfr_init2(exact, 80);
    mpfr_set_z_2exp(exact, midpoint.Mantissa.get_mpz_t(), midpoint.Exponent, MPFR_RNDN);
    // Rounding towards zero leaves the text at or below the midpoint, rounding up at or above it,
    // and rounding to nearest takes the closer side.
    static constexpr mpfr_rnd_t roundings[] = {MPFR_RNDN, MPFR_RNDZ, MPFR_RNDU};
    const auto digits = static_cast<std::size_t>(rng.Chance(0.6) ? rng.Between(least_digits, least_digits + 4)
                                                                   : rng.Between(least_digits - 2, 25));
    decimal = RoundedDecimal(exact, digits, roundings[rng.Below(3)]);
    mpfr_clear(exact);
  }
  // Up to two units of the last digit either way, enough to carry a shortened text across the
  // midpoint.
  if (rng.Chance(0.3)) decimal = Nudged(decimal, static_cast<int>(rng.Between(-2, 2)));
  return Render(rng, decimal, rng.Chance(0.2));
}

std::string RandomNumberText(Rng& rng) {
  std::int64_t total = 0;
  const auto kind = rng.Below(10);
  // Four in ten have up to 17 digits, five in ten have 18 to 25, around the digits a 64-bit
  // significand can hold, and the rest up to 40.
  if (kind < 4)
    total = rng.Between(1, 17);
  else if (kind < 9)
    total = rng.Between(18, 25);
  else
    total = rng.Between(26, 40);
  const std::int64_t exponent_kind = static_cast<std::int64_t>(rng.Below(10));
  std::int64_t exponent = 0;
  if (exponent_kind < 4)
    exponent = rng.Between(-30, 30);
  else if (exponent_kind < 7)
    exponent = rng.Between(-400, 400);
  else
    exponent = rng.Between(-5200, 5200);
  // Four in ten are whole numbers without a scale. The braces make the digits be drawn before that
  // choice, since their elements are evaluated from left to right.
  const Decimal decimal{RandomDigits(rng, total, rng.Chance(0.9)), rng.Chance(0.4) ? 0 : exponent};
  return Render(rng, decimal, rng.Chance(0.33));
}

const std::vector<std::string>& ExponentEdges() {
  // Whole numbers on both sides of the limits of 32-bit and 64-bit integers, for readers that
  // gather the exponent in one. The zero-padded entries are long in characters but moderate in
  // value, so length alone must not count as overflow.
  static const std::vector<std::string> edges = {
      "2147483647",          "2147483648",           "-2147483648",         "-2147483649",
      "+2147483647",         "4294967295",           "4294967296",          "-4294967296",
      "99999999999999999999", "-99999999999999999999", "00000000000000005120", "-0000000000000005120",
      "9223372036854775807", "9223372036854775808",  "-9223372036854775809", "18446744073709551616",
      "000000000000000000000000000004932"};
  return edges;
}

// Scales near the ends of the extended range and the +-5120 cut-off.
std::string ExtremeScaleText(Rng& rng) {
  static const std::vector<std::int64_t> anchors = {4931,  4932,  4933,  -4931, -4932, -4933, -4940, -4950, -4951,
                                                    -4952, -4960, 5119,  5120,  5121,  -5119, -5120, -5121, 4950};
  std::int64_t scale = rng.Between(-5200, 5200);
  // Three quarters of the scales stay within 2 of an anchor, the others spread evenly.
  if (rng.Chance(0.75)) {
    scale = rng.Pick(anchors);
    scale += rng.Between(-2, 2);
  }
  const bool zero = rng.Chance(0.12);
  // A zero may have no digits at all, which leaves just a point or nothing before the exponent.
  // Other numbers have at least one digit.
  const std::int64_t count = rng.Between(zero ? 0 : 1, 25);
  const std::string digits = zero ? std::string(static_cast<std::size_t>(count), '0') : RandomDigits(rng, count, true);
  const auto point = static_cast<std::size_t>(rng.Between(0, count));
  const bool has_point = rng.Chance(0.7);
  const std::int64_t places = has_point ? count - static_cast<std::int64_t>(point) : 0;
  std::string text = rng.Chance(0.3) ? "-" : "";
  if (has_point)
    text.append(digits, 0, point).append(".").append(digits, point);
  else
    text += digits;
  text += rng.Chance(0.5) ? 'e' : 'E';
  // Adding the places back makes scale the power of ten of the last digit, wherever the point
  // fell: "12.345" has 3 places, so with scale 4930 it is written "12.345e4933". One text in ten
  // takes an edge exponent instead and ignores the scale.
  text += rng.Chance(0.1) ? rng.Pick(ExponentEdges()) : IntegerText(scale + places);
  return text;
}

// Digit strings long enough to matter: hundreds of digits, and the ~4933
// digits at which the accumulator itself leaves the extended range.
std::string LongDigitText(Rng& rng) {
  std::string text;
  switch (rng.Below(6)) {
    case 0:
      text = RandomDigits(rng, rng.Between(100, 400), true);
      // There are at least 100 digits, so a position of up to 100 is within the string.
      if (rng.Chance(0.5)) text.insert(static_cast<std::size_t>(rng.Between(0, 100)), ".");
      if (rng.Chance(0.5)) text.append("e-").append(IntegerText(rng.Between(0, 800)));
      return text;
    case 1:
      text = RandomDigits(rng, rng.Between(4928, 4940), true);
      break;
    case 2:
      text = "1";
      // Powers of ten from 10^4928 to 10^4936, which straddle the largest extended value of about
      // 1.19 * 10^4932.
      text.append(static_cast<std::size_t>(rng.Between(4928, 4936)), '0');
      break;
    case 3:
      text = ".";
      text += RandomDigits(rng, rng.Between(4928, 4940), true);
      break;
    case 4:
      // Thousands of leading zeros before 20 digits: a very long text with an everyday value.
      text = std::string(static_cast<std::size_t>(rng.Between(4900, 5200)), '0');
      text += RandomDigits(rng, 20, true);
      break;
    default:
      // The zeros after the point and the exponent nearly cancel. With 151 zeros the value is
      // exactly 1; the range runs from 10^11 down to 10^-9.
      text = ".";
      text.append(static_cast<std::size_t>(rng.Between(140, 160)), '0').append("1e152");
      return text;
  }
  // The tail comes after the digits have been read. An "x" makes the text malformed at its very
  // end, and the negative exponent brings a whole number of some 4930 digits back to a modest
  // size.
  switch (rng.Below(4)) {
    case 0:
      text += "x";
      break;
    case 1:
      text.append("e-").append(IntegerText(rng.Between(4900, 5000)));
      break;
    default:
      break;
  }
  return text;
}

const std::vector<ValidateRange>& WindowRanges() {
  // Built on the first call and shared by the later ones, which hand out the same vector by
  // reference.
  static const std::vector<ValidateRange> ranges = [] {
    std::vector<ValidateRange> fields;
    for (const EntryField& field : EntryFields) fields.push_back({field.Min, field.Max});
    return fields;
  }();
  return ranges;
}

// Each bound as its shortest text: "10000", "0.1".
const std::vector<std::string>& FieldBoundTexts() {
  static const std::vector<std::string> bounds = [] {
    std::vector<std::string> texts;
    for (const ValidateRange& range : WindowRanges()) {
      texts.push_back(DoubleText(range.Min));
      texts.push_back(DoubleText(range.Max));
    }
    return texts;
  }();
  return bounds;
}

// "0.1" as 1 * 10^-1.
Decimal PlainDecimal(const std::string& text) {
  // Expects plain notation without sign or exponent. For "0.1" the digits become "01" and the
  // exponent -(3 - 1 - 1) = -1.
  const auto point = text.find('.');
  if (point == std::string::npos) return {text, 0};
  return {text.substr(0, point) + text.substr(point + 1), -static_cast<std::int64_t>(text.size() - point - 1)};
}

// Surrounds each bound of the window's fields with texts that a range check could put on the wrong
// side: neighbouring doubles, halfway points, decimals a hair away, and the bound itself in other
// spellings.
void AddFieldBoundTexts(std::vector<std::string>& texts, Rng& rng) {
  for (const std::string& bound_text : FieldBoundTexts()) {
    const double bound = DoubleFrom(bound_text);
    // The bound itself and three doubles on either side, each written at several precisions. The
    // low ones may round back to the bound, the high ones show the difference.
    for (int steps = -3; steps <= 3; ++steps) {
      const double value = Neighbour(bound, steps);
      for (int precision : {14, 15, 16, 17, 18, 19, 20, 24}) {
        texts.push_back(reference::ScientificText(value, precision));
        texts.push_back(reference::FixedText(value, precision + 4));
      }
      texts.push_back(DoubleText(value));
      texts.push_back(std::string("-").append(DoubleText(value)));
      // Halfway to each neighbour, written out, shortened and nudged.
      for (int side : {-1, 1}) {
        mpfr_t sum;
        // The sum of two adjacent doubles needs little more than 53 bits, so at 80 both the sum
        // and its half are exact.
        mpfr_init2(sum, 80);
        mpfr_set_d(sum, value, MPFR_RNDN);
        mpfr_add_d(sum, sum, Neighbour(value, side), MPFR_RNDN);
        mpfr_div_2ui(sum, sum, 1, MPFR_RNDN);
        for (int digits = 16; digits <= 25; ++digits)
          for (mpfr_rnd_t rounding : {MPFR_RNDZ, MPFR_RNDU})
            texts.push_back(Render(rng, RoundedDecimal(sum, static_cast<std::size_t>(digits), rounding), false));
        mpfr_clear(sum);
      }
    }
    // The bound's own decimal, a hair above and below: "60.0000000000000001".
    const Decimal plain = PlainDecimal(bound_text);
    for (int places = 8; places <= 24; ++places) {
      // The digits are scaled up first, so that a hair is one unit in the new last place: 60 at 16
      // places becomes 600000000000000001 * 10^-16.
      mpz_class scaled(plain.Digits);
      scaled *= reference::PowerOfTen(places);
      for (int hair : {-5, -1, 1, 5})
        if (scaled + hair >= 0)
          texts.push_back(Render(rng, Decimal{mpz_class(scaled + hair).get_str(), plain.Exponent - places}, false));
    }
    // Exponent forms of the same value: "9e4", "0.9E+5", "900000e-1".
    const double magnitude = bound == 0 ? 1 : bound;
    for (int shift = -3; shift <= 3; ++shift) {
      const std::string mantissa = DoubleText(magnitude / std::pow(10.0, shift));
      std::string text = (bound == 0 ? std::string("0") : mantissa) + (rng.Chance(0.5) ? "e" : "E");
      // The plus sign is optional for a shift of 0 or more. A negative shift brings its minus from
      // IntegerText.
      if (shift >= 0 && rng.Chance(0.5)) text += '+';
      texts.push_back(text + IntegerText(shift));
    }
    // The same decorations go in front and behind: "+60" is a signed number, while "60+" has
    // something left over after it.
    for (const char* decoration : {" ", "  ", "+", "-", " +", " -"}) {
      texts.push_back(decoration + bound_text);
      texts.push_back(bound_text + decoration);
    }
    texts.push_back(bound_text + "x");
    texts.push_back(bound_text + ".");
    texts.push_back("00" + bound_text);
  }
}

const std::vector<std::string>& HandPickedTexts() {
  // Small malformed and half-finished texts come first, then exponents beyond the cut-offs, the
  // edges of the extended and double ranges, and integers around 2^63 and 2^64. They are fixed, so
  // they are tried whatever the seed.
  static const std::vector<std::string> texts = {
      "", " ", "   ", "-", "+", " -", ".", "-.", "+.", ".5", "5.", "e5", "E5", "-e5", "1.e2", " +3", "00001", ".3",
      "1 ", "\t1", "1\t", "1,5", "1.5.3", "--1", "- 1", "+-1", "1e", "1e+", "1e-", "1E", "1ee5", "1e5.5", "1e5e5",
      "0x10", "1e6000", "-1e6000", "0e6000", "-0e6000", "1e-6000", "0e5000", "0e5119", "0e5120", "0.0e5120",
      "1e4932", "1.2e4932", "1.1897314953572317650e4932", "1.18973149535723176502e4932", "1.18973149535723176508e4932",
      "1.18973149535723176506e4932", "-1.2e4932", "1e5000", "1e-4951", "3.64519953188247460253e-4951",
      "1.82259976594123730126e-4951", "1.8225997659412373012e-4951", "3.6451995318824746025e-4951",
      "3.3621031431120935063e-4932", "1.7976931348623157e308", "1.7976931348623158e308",
      "1.797693134862315807e308", "1.7976931348623159e308", "-1.7976931348623159e308", "1e400", "-1e400",
      "2.4703282292062327e-324", "2.4703282292062328e-324", "4.9406564584124654e-324", "1e-400",
      "1.5e-2147483648", "1e2147483647", "1e2147483648", "1e-2147483649", "60", "60.0000000000000001",
      "60.000000000001", "0.1", ".1", "0.09999999999999999", "0.099999999999999999", " 45", "45 ", "9e4", "-0",
      "18446744073709551615", "18446744073709551616", "18446744073709551617", "36893488147419103232",
      "9223372036854775807", "9223372036854775808", "12345678901234567890123", "0.30000000000000004"};
  return texts;
}

// '/' and ':' stand right before '0' and right after '9' in ASCII, where a digit test that is off
// by one shows. The last two are negative where char is signed. The braces add no terminator, so
// sizeof is the number of characters.
const char BadCharacters[] = {' ', '\t', ',', '.', '+', '-', 'e', 'E', 'x', 'a', '/', ':', 'd', '\0', '\x80', '\xff'};

std::string Corrupted(Rng& rng, std::string text) {
  // The position may equal the size, which means the end: an insertion appends there, a
  // replacement is turned into an append, and a truncation or a doubling leaves the text as it
  // was.
  const auto position = static_cast<std::size_t>(rng.Between(0, static_cast<std::int64_t>(text.size())));
  const char bad = BadCharacters[rng.Below(sizeof BadCharacters)];
  switch (rng.Below(5)) {
    case 0:
      text.insert(position, 1, bad);
      break;
    case 1:
      if (position < text.size())
        text[position] = bad;
      else
        text += bad;
      break;
    case 2:
      text.resize(position);
      break;
    case 3:
      if (position < text.size()) text.insert(position, 1, text[position]);
      break;
    default:
      text += rng.Chance(0.5) ? " " : "x";
      break;
  }
  return text;
}

}  // namespace

// The order matters, since the last loop picks its sources from all that is there by then.
// Corrupted texts join the pool as well and can be picked and damaged again.
std::vector<std::string> ParseTexts(Rng& rng) {
  std::vector<std::string> texts = HandPickedTexts();
  for (int i = 0; i < 40000; ++i) texts.push_back(RandomNumberText(rng));
  for (int i = 0; i < 25000; ++i) texts.push_back(NearTieText(rng, DoubleFormat, 17));
  for (int i = 0; i < 25000; ++i) texts.push_back(NearTieText(rng, ExtendedFormat, 19));
  for (int i = 0; i < 15000; ++i) texts.push_back(ExtremeScaleText(rng));
  for (int i = 0; i < 80; ++i) texts.push_back(LongDigitText(rng));
  AddFieldBoundTexts(texts, rng);
  for (int i = 0; i < 25000; ++i) {
    // source refers into the vector that grows on the next line. Corrupted takes its text by value
    // and returns before push_back can move the strings, so the reference is no longer needed by
    // then.
    const std::string& source = texts[rng.Below(texts.size())];
    if (source.size() < 200) texts.push_back(Corrupted(rng, source));
  }
  return texts;
}

ValidateRange ChooseRange(Rng& rng, const std::string& text) {
  const reference::ParseOutcome parsed = reference::ParseReal(text);
  // After an overflow fault there is no value to build a range around; the 0 is a filler, and the
  // test below sends such texts to a window range, along with infinities and NaN.
  const double narrowed = parsed.OverflowFault ? 0 : reference::NarrowToDouble(parsed.Value);
  const auto kind = rng.Below(10);
  if (kind < 4 || !std::isfinite(narrowed) || parsed.OverflowFault) return rng.Pick(WindowRanges());
  if (kind < 8) {
    // Both ends lie within one double of the value, so it can be equal to an end, inside, or just
    // outside. That tells < from <= in the check under test.
    double low = Neighbour(narrowed, static_cast<int>(rng.Between(-1, 1)));
    double high = Neighbour(narrowed, static_cast<int>(rng.Between(-1, 1)));
    // The ends are drawn independently and may come out in the wrong order.
    if (low > high) std::swap(low, high);
    // Opens the lower side for a positive value, so that the upper end alone decides. A low that
    // is already negative stays.
    if (rng.Chance(0.2)) low = std::min(0.0, low);
    return {low, high};
  }
  if (kind == 8) return {0, rng.Pick(WindowRanges()).Max};
  return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
}

namespace {

// Mostly 0 to 30, with about one width in thirty negative.
std::int32_t RandomWidth(Rng& rng) {
  return static_cast<std::int32_t>(rng.Chance(0.03) ? rng.Between(-3, -1) : rng.Between(0, 30));
}

// Seven in ten stay within one place of tie_place, where the value is a near-tie, and are held to
// 0 to 25. The rest ignore it, and a few of those are negative.
std::int32_t DecimalsNear(Rng& rng, std::int64_t tie_place) {
  if (rng.Chance(0.3)) return static_cast<std::int32_t>(rng.Chance(0.05) ? rng.Between(-3, -1) : rng.Between(0, 25));
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(tie_place + rng.Between(-1, 1), 0, 25));
}

double RandomFiniteBits(Rng& rng) {
  for (;;) {
    // Random bits spread the values over all exponents, unlike Uniform, which favours the top of
    // its range. The 1 pattern in 2048 that encodes an infinity or a NaN is drawn again.
    const std::uint64_t bits = rng.Bits();
    const double value = BitCast<double>(bits);
    if (std::isfinite(value)) return value;
  }
}

// The double nearest to a decimal given as digits and an exponent of ten.
double DoubleNear(const std::string& digits, std::int64_t exponent) {
  return DoubleFrom(digits + "e" + IntegerText(exponent));
}

}  // namespace

std::vector<FormatCase> FormatCases(Rng& rng) {
  std::vector<FormatCase> cases;
  // Each draw is its own statement so that a seed replays the same cases
  // whatever order a compiler gives to function arguments.
  const auto add = [&](double value, std::int64_t tie_place) {
    const bool negative = rng.Chance(0.3);
    const std::int32_t width = RandomWidth(rng);
    const std::int32_t decimals = DecimalsNear(rng, tie_place);
    cases.push_back({negative ? -value : value, width, decimals});
  };

  // The figures the window shows and the rule's own examples.
  for (double value : {1516.9184772645715, 987.4, 987.5, 99999.6, 3.0, 0.5, 0.125, -0.125, 1.005, -0.0001, 230.0, 2.5,
                       -2.5, 0.49999999999999994, 12.5, 0.375993, 0.0, -0.0, 0.9996, 999.9996, 9.96, 9.9996, 22.0305,
                       0.0004999999999999999, 1e17, 1e18, 1e35, 1e36, 1.6e20, 1.5999999999999999e20,
                       std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                       std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::max()})
    for (int decimals = 0; decimals <= 25; ++decimals) cases.push_back({value, 3, decimals});

  // Magnitudes from the whole double range, at any number of decimals.
  for (int i = 0; i < 20000; ++i) {
    const double value = RandomFiniteBits(rng);
    add(value, rng.Between(0, 25));
  }
  for (int i = 0; i < 20000; ++i) {
    // Everyday sizes, from below 0.001 to below a million, with the few decimals a display uses.
    const double scale = std::pow(10.0, static_cast<double>(rng.Between(-3, 6)));
    const double value = rng.Uniform(0, scale);
    add(value, rng.Between(0, 6));
  }
  // Exact binary halves at the requested decimals (odd / 2^j ties at j - 1
  // places), and the doubles next to them.
  for (int i = 0; i < 30000; ++i) {
    const int j = static_cast<int>(rng.Between(1, 30));
    // Integer and fraction together take at most 52 bits, so their sum is exact and the tie
    // survives the addition.
    const std::int64_t integer_bits = rng.Between(0, 52 - j);
    const double integer_part = static_cast<double>(rng.Below(std::uint64_t{1} << integer_bits));
    // An odd numerator over 2^j has exactly j decimal places and ends in 5. For j = 3, 5/8 = 0.625
    // is a tie at 2 places, which is the j - 1 passed to add.
    const double fraction = std::ldexp(static_cast<double>(2 * rng.Below(std::uint64_t{1} << (j - 1)) + 1), -j);
    const double half = integer_part + fraction;
    // Every other value is the tie itself; the others sit one double above or below it, where the
    // rounding must no longer treat it as a tie.
    add(i % 2 == 0 ? half : Neighbour(half, rng.Chance(0.5) ? 1 : -1), j - 1);
  }
  // Decimal halves such as 1.005 and 22.0305: the nearest double and its neighbours.
  for (int i = 0; i < 15000; ++i) {
    const std::int64_t places = rng.Between(0, 20);
    // The added 5 stands one place after the last one kept. With 2 places and "100" the digits are
    // 1005 and the exponent -3: 1.005.
    const std::string digits = RandomDigits(rng, rng.Between(1, places + 8), true) + "5";
    const double nearest = DoubleNear(digits, -(places + 1));
    add(Neighbour(nearest, static_cast<int>(rng.Between(-2, 2))), places);
  }
  // Ties of the 17-place rounding itself: odd / 2^18 has 18 places ending in 5.
  for (int i = 0; i < 5000; ++i) {
    // The numerator stays below 10 * 2^18, so the value is below 10 and exact in a double.
    const double value = std::ldexp(static_cast<double>(2 * rng.Below(10 << 17) + 1), -18);
    add(rng.Chance(0.8) ? value : Neighbour(value, rng.Chance(0.5) ? 1 : -1), 17);
  }
  // Just below a half where the 17-place rounding makes the half appear:
  // the double nearest 0.0004999999999999999. Place 'places' + 1 holds a 4
  // followed by nines past the 17th place.
  for (int i = 0; i < 10000; ++i) {
    const std::int64_t places = rng.Between(0, 16);
    std::string text = rng.Chance(0.7) ? "0." : RandomDigits(rng, 1, false) + ".";
    text += RandomDigits(rng, places, false);
    text += '4';
    // The digits after the point number 17 to 20 up to here, so the nines reach past the 17th
    // place. With 3 places, "0.0004999..." rounds at 17 places to 0.0005, and a second rounding to
    // 3 would then go up, although the text lies below the half.
    text.append(static_cast<std::size_t>(16 - places + rng.Between(1, 4)), '9');
    if (rng.Chance(0.5)) text += RandomDigits(rng, 1, false);
    const double nearest = DoubleFrom(text);
    add(Neighbour(nearest, static_cast<int>(rng.Between(-1, 1))), places);
  }
  // Large magnitudes: around powers of ten, around 1.6 times them (where the
  // 18 and 19 digit roundings meet), just below them (carries), and beyond 2^53.
  for (int i = 0; i < 12000; ++i) {
    const std::int64_t power = rng.Chance(0.8) ? rng.Between(0, 40) : rng.Between(41, 308);
    double value = 0;
    switch (rng.Below(4)) {
      case 0:
        value = DoubleNear("1", power);
        break;
      case 1:
        // 16 * 10^(power - 1) is 1.6 times 10^power, written so that the digits stay an integer.
        value = DoubleNear("16", power - 1);
        break;
      case 2:
        // The scale is fixed and the count of nines varies: 21 of them come just under 10^(power +
        // 1), 17 just under 10^(power - 3). Rounding up must carry through all of them.
        value = DoubleNear(std::string(static_cast<std::size_t>(rng.Between(17, 21)), '9'), power - 20);
        break;
      default:
        // From 2^53 up every double is a whole number, so any digits after the point must be
        // zeros.
        value = std::ldexp(1.0 + rng.Unit(), static_cast<int>(rng.Between(53, 130)));
        break;
    }
    const double neighbour = Neighbour(value, static_cast<int>(rng.Between(-3, 3)));
    add(neighbour, rng.Between(0, 25));
  }
  return cases;
}

std::vector<double> TensileStrengths(Rng& rng) {
  static constexpr double table[] = {90000,  100000, 110000, 112000, 115000, 119000, 123000, 125000, 128000,
                                     131000, 135000, 138000, 141000, 146000, 149000, 152000, 161000, 166000,
                                     171000, 177000, 182000, 188000, 194000, 201000, 208000, 215000, 221000,
                                     229000, 238000, 246000, 255000, 264000, 273000};
  // Both zeros, infinities, a NaN and values just outside the table come first, for the ends of
  // the lookup and for inputs that belong to no segment.
  std::vector<double> values = {0, -0.0, -1, 1e300, -1e300, 89999, 273001, 105000, 146450, 100000.5,
                                Infinity, -Infinity, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
  // Reaches 1000 beyond the table at both ends, so the segments and the values outside them are
  // both covered.
  for (int i = 0; i < 60000; ++i) values.push_back(rng.Uniform(89000, 274000));
  for (int i = 0; i < 20000; ++i) values.push_back(static_cast<double>(rng.Between(89000, 274000)));
  for (double point : table) {
    // 64 doubles on either side of each table point, where the lookup changes from one segment to
    // the next.
    for (int steps = -64; steps <= 64; ++steps) values.push_back(Neighbour(point, steps));
    for (double offset : {0.5, 0.25, 0.125, 1.0, 2.0, 1e-3, 1e-6, 1e-9})
      for (double side : {-1.0, 1.0}) values.push_back(point + side * offset);
  }
  // Points a simple binary fraction of the way along a segment, where the
  // interpolation's roundings tend to land on ties.
  for (int i = 0; i < 10000; ++i) {
    // 33 points make 32 segments, so segment + 1 is at most the last index. Adding a point to the
    // table means raising this number.
    const auto segment = rng.Below(32);
    const int j = static_cast<int>(rng.Between(1, 12));
    const double fraction = std::ldexp(static_cast<double>(rng.Below(std::uint64_t{1} << j)), -j);
    // With j = 2 and a fraction of 1/4, the first segment gives 90000 + 0.25 * 10000 = 92500.
    values.push_back(table[segment] + fraction * (table[segment + 1] - table[segment]));
  }
  // What a user types: up to three decimals.
  for (int i = 0; i < 10000; ++i) {
    const std::int64_t places = rng.Between(1, 3);
    // The decimals are appended as digits and the point comes from the exponent: 146450 with "25"
    // is 14645025 * 10^-2 = 146450.25, rounded once.
    std::string digits = IntegerText(rng.Between(89000, 274000));
    digits += RandomDigits(rng, places, false);
    values.push_back(DoubleNear(digits, -places));
  }
  return values;
}

namespace {

// A field value: mostly uniform in its range, else an end, a neighbour of an
// end, or a short decimal as a user would type it.
double FieldValue(Rng& rng, double low, double high) {
  switch (rng.Below(10)) {
    case 0:
      return rng.Chance(0.5) ? low : high;
    case 1: {
      const double end = rng.Chance(0.5) ? low : high;
      // This may step up to three doubles outside the range, so users of these values must cope
      // with inputs just past a bound.
      return Neighbour(end, static_cast<int>(rng.Between(-3, 3)));
    }
    case 2: {
      const std::int64_t places = rng.Between(0, 3);
      const double scale = std::pow(10.0, static_cast<double>(places));
      // Rounding the ends inwards keeps the decimal inside the range: a low of 0.1 at 0 places
      // starts at 1. The range must therefore hold at least one whole number.
      const auto units = rng.Between(static_cast<std::int64_t>(std::ceil(low * scale)),
                                     static_cast<std::int64_t>(std::floor(high * scale)));
      // Goes through the decimal text instead of dividing by scale, so the result is the very
      // double that typing it would give.
      return DoubleNear(IntegerText(units), -places);
    }
    default:
      return rng.Uniform(low, high);
  }
}

double FieldValue(Rng& rng, EntryTarget target) {
  const EntryField& field = EntryFieldFor(target);
  return FieldValue(rng, field.Min, field.Max);
}

// A whole number within the field's bounds, which are rounded inwards if they are not whole
// themselves.
double WholeValue(Rng& rng, EntryTarget target) {
  const EntryField& field = EntryFieldFor(target);
  return static_cast<double>(rng.Between(static_cast<std::int64_t>(std::ceil(field.Min)),
                                         static_cast<std::int64_t>(std::floor(field.Max))));
}

}  // namespace

std::vector<reference::LimitInputs> LimitInputs(Rng& rng) {
  // The fixed inputs include thicknesses computed as products, 0.1 * 3.0 and 1.25 * 3.3, so that
  // they carry the rounding error of the multiplication and not the nearest double to the decimal.
  std::vector<reference::LimitInputs> inputs = {
      {47000, 15, 3, 3, 0},     {47000, 15, 3, 3, 30},    {47000, 15, 3, 3, 60},     {47000, 99, 3, 3, 0},
      {47000, 2, 3, 3, 0},      {47000, 15, 3, 0.1 * 3.0, 0}, {47000, 15, 3, 15, 0}, {47000, 16, 3, 3, 60},
      {47004, 4, 3, 3, 60},     {47000, 4, 3, 3, 0},      {46984, 4, 3, 3, 0},       {47000, 15, 3.3, 1.25 * 3.3, 0},
      {47000, 15, 4, 3, 0}};
  static const std::vector<double> ratios = {0.1, 0.2, 0.5, 1, 1.25, 2, 2.5, 3.3, 5};
  const EntryField& ratio_field = EntryFieldFor(EntryTarget::RatioToThickness);
  const EntryField& diameter_field = EntryFieldFor(EntryTarget::Diameter);
  for (int i = 0; i < 110000; ++i) {
    // The members are filled by separate statements, so that the draws keep their order and a seed
    // gives the same inputs again.
    reference::LimitInputs in{};
    in.FCoefficient = FieldValue(rng, EntryTarget::FCoefficient);
    in.Mass = FieldValue(rng, EntryTarget::Mass);
    in.Diameter = FieldValue(rng, EntryTarget::Diameter);
    // Usually the thickness a ratio entry stores: ratio times the diameter of the moment.
    if (rng.Chance(0.5)) {
      // From the least ratio times the least diameter to the greatest times the greatest, so a
      // thickness need not suit the diameter drawn above.
      in.Thickness = FieldValue(rng, ratio_field.Min * diameter_field.Min, ratio_field.Max * diameter_field.Max);
    } else {
      const double ratio = rng.Chance(0.5) ? rng.Pick(ratios) : FieldValue(rng, EntryTarget::RatioToThickness);
      // The diameter used here is a fresh draw and not in.Diameter, as when the diameter is edited
      // after the ratio was entered. The ratio of the two stored values can therefore lie outside
      // the ratio field's bounds.
      in.Thickness = reference::ThicknessFor(ratio, FieldValue(rng, EntryTarget::Diameter));
    }
    in.Obliquity = rng.Chance(0.2) ? WholeValue(rng, EntryTarget::Obliquity) : FieldValue(rng, EntryTarget::Obliquity);
    inputs.push_back(in);
  }
  return inputs;
}

namespace {

using UInt128 = unsigned __int128;

int BitLength(UInt128 x) {
  // std::bit_width is applied to 64-bit halves. The low one matters just when the high one is 0,
  // and an x of 0 gives 0.
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(x));
}

// x rounded to its `kept` leading bits, ties to even, at its own scale.
UInt128 RoundToBits(UInt128 x, int kept) {
  const int dropped = BitLength(x) - kept;
  // Already short enough, so nothing is rounded; this also keeps the shift below from being
  // negative.
  if (dropped <= 0) return x;
  const UInt128 unit = UInt128{1} << dropped;
  const UInt128 rest = x & (unit - 1);
  const UInt128 half = unit >> 1;
  UInt128 rounded = x - rest;
  // Above half goes up; exactly half goes up only if the last kept bit is 1. For binary 1011 kept
  // to 3 bits the rest is half and the last kept bit is set, so 1010 becomes 1100. A carry out of
  // the top gives the next power of two, which is still right at this scale.
  if (rest > half || (rest == half && (rounded & unit) != 0)) rounded += unit;
  return rounded;
}

std::uint64_t Significand(double normal) {
  // The encoding leaves out the leading 1 of a normal double, so it is put back. The sign and the
  // exponent are masked away; for a zero or a subnormal the added bit would be wrong.
  constexpr std::uint64_t hidden = std::uint64_t{1} << 52;
  return (BitCast<std::uint64_t>(normal) & (hidden - 1)) | hidden;
}

// For normal doubles whose product is normal the exponents play no part: only
// the 105- or 106-bit product of the significands decides.
bool RoundingTwiceDiffers(double a, double b) {
  // Compares the product rounded to 64 bits and then to 53 with the product rounded to 53 at once.
  // Just above a midpoint the first rounding can land exactly on it, and ties to even may then go
  // down where the single rounding goes up.
  const UInt128 product = static_cast<UInt128>(Significand(a)) * Significand(b);
  // The two can differ only where the first rounding lands on a midpoint of
  // the second, that is where the bits below the 53 kept lie within half an
  // extended unit of one half: a quick test for the searches below.
  const int below_double = BitLength(product) - 53;
  const UInt128 rest = product & ((UInt128{1} << below_double) - 1);
  // A 64-bit significand has 11 bits more than a 53-bit one, so its unit is 2^11 times smaller
  // than the double's.
  const UInt128 extended_unit = UInt128{1} << (below_double - 11);
  // One unsigned comparison tests both sides: if rest is more than half an extended unit below one
  // half, the subtraction wraps to a huge number and is above the limit as well.
  if (rest + extended_unit / 2 - (UInt128{1} << (below_double - 1)) > extended_unit) return false;
  return RoundToBits(RoundToBits(product, 64), 53) != RoundToBits(product, 53);
}

// The next double up from a positive finite one.
double NextUp(double positive) { return BitCast<double>(BitCast<std::uint64_t>(positive) + 1); }

// A decimal of up to max_places places in the field's range, as a typed text gives it.
double TypedValue(Rng& rng, EntryTarget target, std::int64_t max_places) {
  const EntryField& field = EntryFieldFor(target);
  // The places are drawn first, then a whole number of units of that size, so short decimals come
  // up as often as long ones.
  const std::int64_t places = rng.Between(0, max_places);
  const double scale = std::pow(10.0, static_cast<double>(places));
  const auto units = rng.Between(static_cast<std::int64_t>(std::ceil(field.Min * scale)),
                                 static_cast<std::int64_t>(std::floor(field.Max * scale)));
  return DoubleNear(IntegerText(units), -places);
}

// A bound counted in steps of 10^-places: 0.1 is 10 hundredths.
int BoundUnits(double bound, int places) {
  // Rounded and not truncated, because the product can fall just short of the whole number: 0.29 *
  // 100 is 28.999999999999996 in doubles.
  return static_cast<int>(std::lround(bound * std::pow(10.0, static_cast<double>(places))));
}

}  // namespace

std::vector<RatioAndDiameter> ThicknessInputs(Rng& rng) {
  std::vector<RatioAndDiameter> inputs = {{3.53, 1.329}, {0.1, 3}, {1.25, 3.3}, {1.25, 3}, {5, 3}, {1, 3},
                                          {0.1, 1},      {0.1, 5}, {5, 1},      {5, 5}};
  const EntryField& ratio_field = EntryFieldFor(EntryTarget::RatioToThickness);
  const EntryField& diameter_field = EntryFieldFor(EntryTarget::Diameter);
  for (int i = 0; i < 50000; ++i) {
    // The ratio gets a statement of its own, so that it is drawn before the diameter, as in the
    // loops below.
    const double ratio = FieldValue(rng, EntryTarget::RatioToThickness);
    inputs.push_back({ratio, FieldValue(rng, EntryTarget::Diameter)});
  }
  for (int i = 0; i < 30000; ++i) {
    const double ratio = TypedValue(rng, EntryTarget::RatioToThickness, 4);
    inputs.push_back({ratio, TypedValue(rng, EntryTarget::Diameter, 4)});
  }
  // Every pair of a ratio of two places and a diameter of three (the texts a
  // user types most) whose roundings differ, as "3.53" with "1.329" does.
  std::vector<double> typed_diameters;
  // Counts in whole thousandths and converts each one by itself. Adding 0.001 repeatedly would
  // pile up errors and miss the doubles that typed texts give.
  for (int units = BoundUnits(diameter_field.Min, 3); units <= BoundUnits(diameter_field.Max, 3); ++units)
    typed_diameters.push_back(DoubleNear(IntegerText(units), -3));
  // The diameters are converted once, ahead of this loop, because they are gone through again for
  // each ratio.
  for (int ratio_units = BoundUnits(ratio_field.Min, 2); ratio_units <= BoundUnits(ratio_field.Max, 2); ++ratio_units) {
    const double ratio = DoubleNear(IntegerText(ratio_units), -2);
    for (double diameter : typed_diameters)
      if (RoundingTwiceDiffers(ratio, diameter)) inputs.push_back({ratio, diameter});
  }
  // Near-ties elsewhere: from a random pair, the next ratio upwards whose
  // roundings differ, about one in 5,600. A diameter with a short
  // significand (1, 2.5, 3) makes too short a product for a near-tie; a
  // search that finds none gives up.
  constexpr int NearTies = 20000;
  constexpr int LongestSearch = 40000;
  // found goes up only on success, so a skipped diameter or a search without result costs another
  // draw and the list still ends up with NearTies of them.
  for (int found = 0; found < NearTies;) {
    const double diameter = FieldValue(rng, EntryTarget::Diameter);
    double ratio = rng.Chance(0.5) ? TypedValue(rng, EntryTarget::RatioToThickness, 3)
                                   : rng.Uniform(ratio_field.Min, ratio_field.Max);
    // More than 40 trailing zeros leave at most 12 significant bits, which is the short case
    // described above.
    if (std::countr_zero(Significand(diameter)) > 40) continue;
    // Steps through adjacent doubles and stops at the field's upper bound, so no ratio outside the
    // field is added. At one in about 5,600, 40000 steps nearly always suffice for a suitable
    // diameter.
    for (int step = 0; step < LongestSearch && ratio <= ratio_field.Max; ++step, ratio = NextUp(ratio)) {
      if (RoundingTwiceDiffers(ratio, diameter)) {
        inputs.push_back({ratio, diameter});
        ++found;
        // One pair per search, so that the near-ties come from many different diameters and not
        // from a run of close ratios.
        break;
      }
    }
  }
  return inputs;
}

std::vector<double> MeanDispersions(Rng& rng, std::size_t count) {
  // The fixed values come first and are returned even when count is below 8; count sets the total,
  // these included. The last one is the next double above 0.3.
  std::vector<double> values = {0.3, 0.1, 30, 1, 10, 15, 29.9, 0.30000000000000004};
  while (values.size() < count) values.push_back(FieldValue(rng, EntryTarget::MeanDispersion));
  return values;
}

}  // namespace orbisan::differential
