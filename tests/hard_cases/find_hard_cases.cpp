// SPDX-License-Identifier: GPL-3.0-or-later
// Searches for arguments whose cosine or tangent lies so near a midpoint
// between two neighbours of the extended format that the 128-bit series
// cannot settle the last bit and must hand over to MPFR: about one argument
// in 2^43, too rare for random cases. Its finds are the table in
// trig_hard_cases.h; it is too slow for the test suite.
//
//   find_hard_cases cos|tan K BLOCKS [SEED [KEEP [BLOCKBITS]]]
//
// searches BLOCKS blocks of consecutive arguments in the binade [2^-K,
// 2^(1-K)), as far as the series takes them (the cosine's to 1.05, past 60
// degrees), from a start that SEED picks, and prints the KEEP (default 4)
// nearest to a midpoint as table rows, then how many arguments it searched.
// A block holds 2^BLOCKBITS arguments; by default as many as keep the line's
// curvature below the nearness searched for, which near 1 radian is only
// 2^9. Larger blocks cost a few more candidates each and far fewer blocks.
// find_hard_cases --check sets the search against a scan of every argument.
//
// The method is the one of Lefevre and Muller. In units of the result's last
// place, with x = X * u for integers X, G(X) = f(X u) / ulp - 1/2 lies near
// an integer exactly when f(X u) lies near a midpoint. Over a block of N
// consecutive X around Xc, G is a + b (X - Xc) plus a curvature term that
// the block's size keeps below a known bound, and which X bring a + b s
// within that bound of an integer is a question about a linear sequence
// modulo 1, answered in a few steps of Euclid's algorithm whatever N is.
// Each candidate is then measured at 400 bits.

// <cstdint> before <mpfr.h>: MPFR declares its intmax_t functions, which
// carry a 64-bit significand also where long is 32 bits, only after it.
#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "extended_math.h"
#include "mpfr_real.h"
#include "round_to_format.h"
#include "trig_series.h"
#include "uint128.h"

namespace orbisan::hard_cases {
namespace {

// Midpoints within this many last places are searched for; the series'
// error bound is 2^16 units of 2^-124, that is 2^-44 of a last place of a
// result in [1/2, 1).
constexpr int NearnessBits = 44;
// The linear sequence is followed in fixed point with this many bits after
// the point: enough for blocks of up to 2^36 arguments, and products below
// 2^128.
constexpr int FixedBits = 84;
constexpr UInt128 FixedOne = UInt128{1} << FixedBits;
constexpr int MaxBlockBits = 36;
// Where the line strays further than this from the function, a block's
// candidates are no longer a small part of it.
constexpr double MaxSlack = 0x1p-8;
constexpr std::uint64_t BinadeStart = std::uint64_t{1} << 63;

struct Real : MpfrReal {
  explicit Real(mpfr_prec_t precision = 192) : MpfrReal(precision) {}
};

enum class Function { Cosine, Tangent };

void Evaluate(Function function, mpfr_ptr result, mpfr_srcptr x) {
  if (function == Function::Cosine)
    mpfr_cos(result, x, MPFR_RNDN);
  else
    mpfr_tan(result, x, MPFR_RNDN);
}

// The fraction of x in [0, 1) as a fixed-point number.
UInt128 FixedFraction(mpfr_srcptr x) {
  Real fraction;
  mpfr_floor(fraction, x);
  mpfr_sub(fraction, x, fraction, MPFR_RNDN);
  mpfr_mul_2ui(fraction, fraction, FixedBits, MPFR_RNDN);
  mpfr_floor(fraction, fraction);
  Real high;
  mpfr_div_2ui(high, fraction, 64, MPFR_RNDN);
  mpfr_floor(high, high);
  const UInt128 top = mpfr_get_uj(high, MPFR_RNDN);
  mpfr_mul_2ui(high, high, 64, MPFR_RNDN);
  mpfr_sub(fraction, fraction, high, MPFR_RNDN);
  return ((top << 64) | mpfr_get_uj(fraction, MPFR_RNDN)) % FixedOne;
}

// The least x in [0, bound] with low <= (a x mod m) <= high, where 0 <= low
// <= high < m and 0 <= a < m. Without a multiple of a in [low, high], every
// solution is a x - m y for some y, and the least x goes with the least y,
// which is the same question about m y modulo a: Euclid's steps.
std::optional<UInt128> LeastMultiple(UInt128 a, UInt128 m, UInt128 low, UInt128 high, UInt128 bound) {
  if (low == 0) return 0;
  if (a == 0) return std::nullopt;
  const UInt128 first = (low + a - 1) / a;
  if (a * first <= high) return first <= bound ? std::optional<UInt128>(first) : std::nullopt;
  if (a * bound < low) return std::nullopt;
  const UInt128 yBound = (a * bound - low) / m;
  const std::optional<UInt128> y = LeastMultiple(m % a, a, (a - high % a) % a, (a - low % a) % a, yBound);
  if (!y) return std::nullopt;
  const UInt128 x = (low + m * *y + a - 1) / a;
  return x <= bound ? std::optional<UInt128>(x) : std::nullopt;
}

// The least t in [from, count) with (start + step t) mod 1 in [0, width],
// in fixed point.
std::optional<UInt128> FirstInWindow(UInt128 start, UInt128 step, UInt128 width, UInt128 from, UInt128 count) {
  if (from >= count) return std::nullopt;
  const UInt128 origin = (start + step * from) % FixedOne;  // step * from < 2^(84 + 36)
  if (origin <= width) return from;
  // Otherwise step (t - from) mod 1 must reach [1 - origin, 1 - origin + width],
  // which stays below 1.
  const std::optional<UInt128> t =
      LeastMultiple(step, FixedOne, FixedOne - origin, FixedOne - origin + width, count - 1 - from);
  if (!t) return std::nullopt;
  return from + *t;
}

struct Find {
  std::uint64_t Significand;  // of the argument, whose exponent the binade fixes
  double Distance;            // to the midpoint, in last places of the result
  bool HandedOver;            // whether the series gave no result
  ExtendedBits Result;        // correctly rounded
  ExtendedBits SeriesAlone;   // the series' own value rounded, were it trusted
};

std::string Hex(std::uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 15];
  return text;
}

// The largest block, up to 2^maxBlockBits arguments, over half of which the
// curvature term stays below a quarter of the nearness: f'' / 2 is at most
// 1/2 for the cosine, and tan x (1 + tan^2 x) below 2^(2-K) for the tangent,
// whose last place is that of x or twice it.
int NarrowBlockBits(Function function, int binade, int nearnessBits = NearnessBits, int maxBlockBits = MaxBlockBits) {
  const double nearness = std::ldexp(1.0, -nearnessBits);
  const double curvature = function == Function::Cosine ? std::ldexp(0.5, -126 - 2 * binade + 64)
                                                        : std::ldexp(1.0, 2 - binade - 63 - binade);
  int bits = 0;
  while (bits < maxBlockBits && curvature * std::ldexp(1.0, 2 * (bits + 1)) / 4 <= nearness / 4) ++bits;
  return bits;
}

class Search {
public:
  // Midpoints within 2^-nearnessBits last places, in blocks of 2^blockBits
  // arguments.
  Search(Function function, int binade, int nearnessBits, int blockBits)
      : function_(function), binade_(binade), nearness_(std::ldexp(1.0, -nearnessBits)), blockBits_(blockBits) {}

  int BlockBits() const { return blockBits_; }
  std::uint64_t Skipped() const { return skipped_; }
  std::uint64_t Candidates() const { return candidates_; }

  // How many arguments from the binade's start, significand 2^63, the series
  // takes: the whole binade but for the cosine's top one, [1, 2), which it
  // takes to 1.05 only.
  std::uint64_t ArgumentsInDomain() const {
    const UInt128 limit = function_ == Function::Cosine ? trig_series::CosineLimit : trig_series::TangentLimit;
    // X 2^(-63-K) <= limit 2^-124, the way the series truncates its argument.
    const UInt128 largest = limit >> (61 - binade_);
    if (largest < BinadeStart) return 0;
    return largest - BinadeStart >= BinadeStart ? BinadeStart : static_cast<std::uint64_t>(largest - BinadeStart + 1);
  }

  // How far the line may stray from G over a block, at most; beyond
  // MaxSlack the block is too large for its binade.
  double Slack() const {
    return nearness_ + curvature_ * std::ldexp(1.0, 2 * (blockBits_ - 1)) + TruncationBound +
           std::ldexp(std::ldexp(1.0, blockBits_) + 4, -FixedBits);
  }

  // Every argument of the block X0 ... X0 + N - 1 that the line brings near
  // a midpoint, measured: all those whose result lies within the nearness,
  // and some further off.
  void Block(std::uint64_t x0, std::vector<Find>& finds) {
    const UInt128 count = UInt128{1} << blockBits_;
    if (!LineAt(x0 + (std::uint64_t{1} << blockBits_) / 2)) {
      ++skipped_;
      return;
    }
    // The line's value at the block's first argument, s = -N/2.
    mpfr_mul_2si(start_, b_, blockBits_ - 1, MPFR_RNDN);
    mpfr_sub(start_, a_, start_, MPFR_RNDN);
    // What the line leaves out: the curvature over half a block, the terms
    // the expansion leaves out, and the fixed point's rounding of the step
    // over N steps.
    const double slack = Slack();
    mpfr_add_d(start_, start_, slack, MPFR_RNDN);
    const UInt128 fixedStart = FixedFraction(start_);
    const UInt128 fixedStep = FixedFraction(b_);
    const auto width = static_cast<UInt128>(std::ceil(std::ldexp(2 * slack, FixedBits)));
    for (std::optional<UInt128> t = FirstInWindow(fixedStart, fixedStep, width, 0, count); t;
         t = FirstInWindow(fixedStart, fixedStep, width, *t + 1, count)) {
      ++candidates_;
      finds.push_back(Measure(x0 + static_cast<std::uint64_t>(*t)));
    }
  }

  // Expands G about the span of x, as a block there would; false where the
  // span's results are not all of one binade.
  bool Prepare(std::uint64_t x) { return LineAt(x); }

  // The distance of f(X u) to the nearest midpoint, at 400 bits.
  Find Measure(std::uint64_t significand) const {
    Real x(64), value(400), scaled(400), nearest(400);
    mpfr_set_uj_2exp(x, significand, -63 - binade_, MPFR_RNDN);
    Evaluate(function_, value, x);
    const long ulpExponent = mpfr_get_exp(value) - 64;
    mpfr_abs(scaled, value, MPFR_RNDN);
    mpfr_mul_2si(scaled, scaled, -ulpExponent, MPFR_RNDN);
    mpfr_sub_d(scaled, scaled, 0.5, MPFR_RNDN);
    mpfr_rint(nearest, scaled, MPFR_RNDN);
    mpfr_sub(scaled, scaled, nearest, MPFR_RNDN);
    Real rounded(64);
    mpfr_set(rounded, value, MPFR_RNDN);
    const ExtendedBits argument{static_cast<std::uint16_t>(16383 - binade_), significand};
    const std::optional<ExtendedBits> bySeries =
        function_ == Function::Cosine ? CosineBySeries(argument) : TangentBySeries(argument);
    Real unit(64);
    mpfr_mul_2si(unit, rounded, 64 - mpfr_get_exp(rounded), MPFR_RNDN);
    mpfr_abs(unit, unit, MPFR_RNDN);
    const ExtendedBits result{static_cast<std::uint16_t>(16383 + mpfr_get_exp(rounded) - 1), mpfr_get_uj(unit, MPFR_RNDN)};
    return {significand, std::fabs(mpfr_get_d(scaled, MPFR_RNDN)), !bySeries.has_value(), result,
            SeriesAlone(significand)};
  }

private:
  // Blocks share the expansion of G about the centre of their span of 2^40
  // arguments, to the fourth power: a few multiplications a block instead
  // of a cosine or a tangent. The fifth-power term over half a span, 2^39
  // arguments, is below 2^-62 for both functions in every binade from [1, 2)
  // (tangent: 2^-3) down, which this bound covers with room to spare.
  static constexpr int SpanBits = 40;
  static constexpr int ExpansionDegree = 4;
  static constexpr double TruncationBound = 0x1p-52;

  // G's value a and slope b at the argument X, and in curvature_ a bound on
  // |G''| / 2 over X's span; false where the span's results are not all of
  // one binade.
  bool LineAt(std::uint64_t x) {
    const std::uint64_t span = x >> SpanBits;
    if (span != span_) Expand(span);
    if (!spanInOneBinade_) return false;
    const long d = static_cast<long>(x - ((span << SpanBits) + (std::uint64_t{1} << (SpanBits - 1))));
    // Horner's rule for the value and the slope together.
    mpfr_set(a_, coefficients_[ExpansionDegree], MPFR_RNDN);
    mpfr_set_zero(b_, +1);
    for (int k = ExpansionDegree - 1; k >= 0; --k) {
      mpfr_mul_si(b_, b_, d, MPFR_RNDN);
      mpfr_add(b_, b_, a_, MPFR_RNDN);
      mpfr_mul_si(a_, a_, d, MPFR_RNDN);
      mpfr_add(a_, a_, coefficients_[k], MPFR_RNDN);
    }
    return true;
  }

  // The coefficients c_k = f^(k)(C) u^k / (k! ulp) of G about the span's
  // centre C, with G's constant -1/2.
  void Expand(std::uint64_t span) {
    span_ = span;
    const long argumentExponent = -63 - binade_;
    Real x(256), value(256), low(128), high(128);
    std::array<Real, ExpansionDegree + 1> derivatives;
    for (Real& d : derivatives) mpfr_set_prec(d, 256);
    mpfr_set_uj_2exp(x, (span << SpanBits) + (std::uint64_t{1} << (SpanBits - 1)), argumentExponent, MPFR_RNDN);
    if (function_ == Function::Cosine) {
      // cos, -sin, -cos, sin, cos.
      mpfr_sin_cos(value, derivatives[0], x, MPFR_RNDN);
      mpfr_neg(derivatives[1], value, MPFR_RNDN);
      mpfr_neg(derivatives[2], derivatives[0], MPFR_RNDN);
      mpfr_set(derivatives[3], value, MPFR_RNDN);
      mpfr_set(derivatives[4], derivatives[0], MPFR_RNDN);
    } else {
      // t, t' = 1 + t^2, 2 t t', 2 t' (1 + 3 t^2), 8 t t' (2 + 3 t^2).
      Real t(256), t1(256), squared(256), scratch(256);
      mpfr_tan(t, x, MPFR_RNDN);
      mpfr_sqr(squared, t, MPFR_RNDN);
      mpfr_add_ui(t1, squared, 1, MPFR_RNDN);
      mpfr_set(derivatives[0], t, MPFR_RNDN);
      mpfr_set(derivatives[1], t1, MPFR_RNDN);
      mpfr_mul(derivatives[2], t, t1, MPFR_RNDN);
      mpfr_mul_2ui(derivatives[2], derivatives[2], 1, MPFR_RNDN);
      mpfr_mul_ui(scratch, squared, 3, MPFR_RNDN);
      mpfr_add_ui(scratch, scratch, 1, MPFR_RNDN);
      mpfr_mul(derivatives[3], t1, scratch, MPFR_RNDN);
      mpfr_mul_2ui(derivatives[3], derivatives[3], 1, MPFR_RNDN);
      mpfr_mul_ui(scratch, squared, 3, MPFR_RNDN);
      mpfr_add_ui(scratch, scratch, 2, MPFR_RNDN);
      mpfr_mul(scratch, scratch, t1, MPFR_RNDN);
      mpfr_mul(scratch, scratch, t, MPFR_RNDN);
      mpfr_mul_2ui(derivatives[4], scratch, 3, MPFR_RNDN);
    }
    // The span's ends must give results of the centre's binade, which fixes
    // the last place.
    const long resultExponent = mpfr_get_exp(derivatives[0]);
    mpfr_set_uj_2exp(low, span << SpanBits, argumentExponent, MPFR_RNDN);
    mpfr_set_uj_2exp(high, (span << SpanBits) + ((std::uint64_t{1} << SpanBits) - 1), argumentExponent, MPFR_RNDN);
    Evaluate(function_, low, low);
    Evaluate(function_, high, high);
    spanInOneBinade_ = mpfr_get_exp(low) == resultExponent && mpfr_get_exp(high) == resultExponent;
    const long ulpExponent = resultExponent - 64;
    double factorial = 1;
    for (int k = 0; k <= ExpansionDegree; ++k) {
      if (k > 0) factorial *= k;
      mpfr_div_d(coefficients_[k], derivatives[k], factorial, MPFR_RNDN);
      mpfr_mul_2si(coefficients_[k], coefficients_[k], k * argumentExponent - ulpExponent, MPFR_RNDN);
    }
    mpfr_sub_d(coefficients_[0], coefficients_[0], 0.5, MPFR_RNDN);
    // |G''| / 2 over the span: c2 + 3 c3 D + 6 c4 D^2 at most, D half the span.
    const double reach = std::ldexp(1.0, SpanBits - 1);
    curvature_ = (std::fabs(mpfr_get_d(coefficients_[2], MPFR_RNDU)) +
                  3 * std::fabs(mpfr_get_d(coefficients_[3], MPFR_RNDU)) * reach +
                  6 * std::fabs(mpfr_get_d(coefficients_[4], MPFR_RNDU)) * reach * reach) *
                 1.01;
  }

  // The series' value at x rounded as if it were exact, the way the
  // correctly rounded functions reach it for a positive x in its domain.
  ExtendedBits SeriesAlone(std::uint64_t significand) const {
    const int exponent = -63 - binade_;
    const int shift = exponent + trig_series::FractionBits;
    const UInt128 fixed = shift >= 0 ? UInt128{significand} << shift : UInt128{significand} >> -shift;
    if (function_ == Function::Cosine) return RoundToExtended(false, -trig_series::FractionBits, trig_series::Cosine(fixed), false);
    const UInt128 ratio = trig_series::TangentOverArgument(fixed);
    const UInt128 product = UInt128{significand} * (ratio >> 64) +
                            ((UInt128{significand} * static_cast<std::uint64_t>(ratio)) >> 64);
    return RoundToExtended(false, exponent + 64 - trig_series::FractionBits, product, false);
  }

  Function function_;
  int binade_;
  double nearness_;
  int blockBits_;
  std::uint64_t span_ = 0;  // no span of a binade is 0
  bool spanInOneBinade_ = false;
  std::array<Real, ExpansionDegree + 1> coefficients_;
  double curvature_ = 0;
  Real a_, b_, start_;
  std::uint64_t skipped_ = 0;
  std::uint64_t candidates_ = 0;
};

template <class Number>
Number Parse(const char* text) {
  Number value{};
  const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
  if (error != std::errc() || *end != '\0') {
    std::fprintf(stderr, "find_hard_cases: not a number: %s\n", text);
    std::exit(2);
  }
  return value;
}

// The search against a plain scan of every argument, in small blocks at a
// nearness loose enough that each block holds several finds: both must name
// the same arguments. A quick test runs this.
int Check() {
  struct Region {
    Function function;
    int binade;
    int nearnessBits;
    int blockBits;
  };
  int failures = 0;
  // Near 1 the results change by about one last place from one argument to
  // the next; further down by 2^-13 of one, so finds come in runs. The
  // cosine's top binade is searched only as far as the series goes.
  for (const Region region : {Region{Function::Cosine, 0, 9, 11}, Region{Function::Cosine, 2, 9, 11},
                              Region{Function::Cosine, 7, 7, 13}, Region{Function::Tangent, 3, 9, 11},
                              Region{Function::Tangent, 7, 7, 13}}) {
    Search search(region.function, region.binade, region.nearnessBits, region.blockBits);
    const double nearness = std::ldexp(1.0, -region.nearnessBits);
    const std::uint64_t size = std::uint64_t{1} << search.BlockBits();
    std::mt19937_64 engine(static_cast<std::uint64_t>(region.binade));
    std::vector<Find> found;
    std::vector<std::uint64_t> scanned;
    for (int block = 0; block < 4; ++block) {
      const std::uint64_t x0 = BinadeStart + engine() % (search.ArgumentsInDomain() / size) * size;
      search.Block(x0, found);
      for (std::uint64_t x = x0; x < x0 + size; ++x)
        if (search.Measure(x).Distance <= nearness) scanned.push_back(x);
    }
    std::vector<std::uint64_t> searched;
    for (const Find& find : found)
      if (find.Distance <= nearness) searched.push_back(find.Significand);
    std::sort(searched.begin(), searched.end());
    std::sort(scanned.begin(), scanned.end());
    const bool same = searched == scanned && search.Skipped() == 0;
    failures += same ? 0 : 1;
    std::printf("%s %s, binade 2^-%d, within 2^-%d: 4 blocks of 2^%d, %zu found by the search, %zu by the scan\n",
                same ? "same" : "DIFFERENT", region.function == Function::Cosine ? "cos" : "tan", region.binade,
                region.nearnessBits, search.BlockBits(), searched.size(), scanned.size());
  }
  return failures == 0 ? 0 : 1;
}

// The `keep` nearest of finds, nearest first; the rest dropped.
void KeepNearest(std::vector<Find>& finds, std::size_t keep) {
  const auto nearer = [](const Find& a, const Find& b) { return a.Distance < b.Distance; };
  const std::size_t kept = std::min(keep, finds.size());
  std::partial_sort(finds.begin(), finds.begin() + static_cast<std::ptrdiff_t>(kept), finds.end(), nearer);
  finds.resize(kept);
}

int Run(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--check") return Check();
  if (argc < 4 || (std::string_view(argv[1]) != "cos" && std::string_view(argv[1]) != "tan")) {
    std::fprintf(stderr, "usage: find_hard_cases cos|tan K BLOCKS [SEED [KEEP [BLOCKBITS]]] | --check\n");
    return 2;
  }
  const Function function = std::string_view(argv[1]) == "cos" ? Function::Cosine : Function::Tangent;
  const int binade = Parse<int>(argv[2]);
  const auto blocks = Parse<std::uint64_t>(argv[3]);
  const std::uint64_t seed = argc > 4 ? Parse<std::uint64_t>(argv[4]) : 1;
  const std::size_t keep = argc > 5 ? Parse<std::size_t>(argv[5]) : 4;
  if (binade < 0 || binade > 60) {
    std::fprintf(stderr, "find_hard_cases: K from 0 to 60\n");
    return 2;
  }
  const int blockBits = argc > 6 ? Parse<int>(argv[6]) : NarrowBlockBits(function, binade);
  if (blockBits < 0 || blockBits > MaxBlockBits) {
    std::fprintf(stderr, "find_hard_cases: BLOCKBITS from 0 to %d\n", MaxBlockBits);
    return 2;
  }
  Search search(function, binade, NearnessBits, blockBits);
  const std::uint64_t blockSize = std::uint64_t{1} << blockBits;
  const std::uint64_t domain = search.ArgumentsInDomain();
  if (blocks == 0 || blocks > domain / blockSize) {
    std::fprintf(stderr, "find_hard_cases: from 1 block to as many as the series' part of the binade holds (%llu)\n",
                 static_cast<unsigned long long>(domain / blockSize));
    return 2;
  }
  // A start where all the blocks fit in the binade.
  std::mt19937_64 engine(seed);
  const std::uint64_t starts = (domain - blocks * blockSize) / blockSize + 1;
  const std::uint64_t start = BinadeStart + engine() % starts * blockSize;
  if (search.Prepare(start) && search.Slack() > MaxSlack) {
    std::fprintf(stderr, "find_hard_cases: blocks of 2^%d stray 2^%.1f from the line in this binade; take smaller ones\n",
                 blockBits, std::log2(search.Slack()));
    return 2;
  }
  std::vector<Find> finds;
  std::uint64_t near = 0;  // within the nearness: every one of the blocks' arguments that is
  for (std::uint64_t i = 0; i < blocks; ++i) {
    const std::size_t before = finds.size();
    search.Block(start + i * blockSize, finds);
    near += static_cast<std::uint64_t>(std::count_if(finds.begin() + static_cast<std::ptrdiff_t>(before), finds.end(),
                                                     [](const Find& f) { return f.Distance <= std::ldexp(1.0, -NearnessBits); }));
    if (finds.size() > 1024 + keep) KeepNearest(finds, keep);
  }
  KeepNearest(finds, keep);

  const char* name = function == Function::Cosine ? "Cosine" : "Tangent";
  for (const Find& f : finds) {
    std::printf("    {%s, {0x%s, 0x%s}, {0x%s, 0x%s}, %.1f},%s\n", name, Hex(16383 - binade, 4).c_str(),
                Hex(f.Significand, 16).c_str(), Hex(f.Result.SignExponent, 4).c_str(), Hex(f.Result.Significand, 16).c_str(),
                std::log2(f.Distance),
                !f.HandedOver                ? "  // the series settles this one"
                : f.SeriesAlone != f.Result ? "  // the series alone: one unit off"
                                             : "");
  }
  std::printf("// %s, binade 2^-%d: %llu blocks of 2^%d arguments from 0x%s (seed %llu), %llu blocks skipped where the "
              "result changes binade; %llu candidates, %llu within 2^-%d of a last place of a midpoint\n",
              name, binade, static_cast<unsigned long long>(blocks), search.BlockBits(), Hex(start, 16).c_str(),
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(search.Skipped()),
              static_cast<unsigned long long>(search.Candidates()), static_cast<unsigned long long>(near), NearnessBits);
  return 0;
}

}  // namespace
}  // namespace orbisan::hard_cases

int main(int argc, char** argv) { return orbisan::hard_cases::Run(argc, argv); }
