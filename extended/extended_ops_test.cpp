// SPDX-License-Identifier: GPL-3.0-or-later
// The integer implementation of the extended format against the x87 unit,
// one operation at a time: random operands over the whole format, operands
// built to land on ties, carries and range edges, and the faults that the
// unit flags, which the core finds by testing results. Any difference fails
// with both operands and both results as bits.

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "native_extended.h"
#include "portable_extended.h"
#include "test_bits.h"
#include "uint128.h"

namespace orbisan {
namespace {

std::uint64_t RandomCases() {
  static const std::uint64_t cases = [] {
    std::uint64_t value = 10'000'000;
    if (const char* text = std::getenv("ORBISAN_OPS_CASES")) std::from_chars(text, text + std::strlen(text), value);
    return value;
  }();
  return cases;
}

// One name for every operand's bits in the messages below.
std::string Text(ExtendedBits bits) { return ExtendedText(bits); }
std::string Text(double x) { return DoubleBits(x); }

std::uint16_t Exponent(int biased, bool negative = false) { return static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased); }

// A nudged significand that fell below the integer bit gets it back: the
// operands stay canonical encodings.
ExtendedBits Canonical(ExtendedBits x) {
  if ((x.SignExponent & 0x7FFF) != 0)
    x.Significand |= PortableExtended::IntegerBit;
  else
    x.Significand &= ~PortableExtended::IntegerBit;
  return x;
}

// Two NaNs: which one comes out depends on their significands, and on
// their signs when the significands are the same.
std::vector<std::pair<ExtendedBits, ExtendedBits>> NaNPairs() {
  std::vector<std::pair<ExtendedBits, ExtendedBits>> pairs;
  for (std::uint64_t a : {0x8000000000000001ULL, 0xC000000000000000ULL, 0xC000000000000001ULL, 0xFFFFFFFFFFFFFFFFULL})
    for (std::uint64_t b : {0x8000000000000001ULL, 0xC000000000000000ULL, 0xC000000000000001ULL, 0xFFFFFFFFFFFFFFFFULL})
      for (std::uint16_t s : {0x7FFF, 0xFFFF})
        for (std::uint16_t t : {0x7FFF, 0xFFFF}) pairs.push_back({{s, a}, {t, b}});
  return pairs;
}

// Operands in the format's canonical encodings. Significands come uniform,
// as runs of ones and zeros, or close to a power of two; exponents uniform
// over the whole range or gathered where results change form.
class OperandSource {
public:
  explicit OperandSource(std::uint64_t stream) : engine_(20261216 + stream * 0x9E3779B97F4A7C15ULL) {}

  std::uint64_t Bits() { return engine_(); }
  int Between(int low, int high) { return low + static_cast<int>(engine_() % static_cast<std::uint64_t>(high - low + 1)); }
  bool Chance(int percent) { return static_cast<int>(engine_() % 100) < percent; }

  std::uint64_t Significand() {
    switch (engine_() % 4) {
      case 0:
        return Runs();
      case 1: {
        const std::uint64_t small = engine_() >> Between(40, 63);
        return Chance(50) ? PortableExtended::IntegerBit + small : ~small;
      }
      default:
        return engine_() | PortableExtended::IntegerBit;
    }
  }

  // Alternating runs of ones and zeros, the patterns where carries and
  // sticky bits go wrong.
  std::uint64_t Runs() {
    std::uint64_t value = 0;
    int position = 63;
    bool ones = true;
    while (position >= 0) {
      const int length = Between(1, 20);
      for (int i = 0; i < length && position >= 0; ++i, --position)
        if (ones) value |= std::uint64_t{1} << position;
      ones = !ones;
    }
    return value | PortableExtended::IntegerBit;
  }

  int Exponent() {
    switch (engine_() % 8) {
      case 0:
        return Between(0, 0x7FFE);
      case 1:
        return Between(0, 70);  // subnormal and least normal results
      case 2:
        return Between(0x7FFE - 70, 0x7FFE);  // near overflow
      case 3:
        return 16383 + Between(-1100, -1000);  // double subnormals
      case 4:
        return 16383 + Between(1000, 1024);  // double overflow
      default:
        return 16383 + Between(-70, 70);
    }
  }

  ExtendedBits Value() {
    const auto sign = static_cast<std::uint16_t>(Chance(50) ? 0x8000 : 0);
    if (Chance(2)) return Special(sign);
    const int exponent = Exponent();
    std::uint64_t significand = Significand();
    if (exponent == 0) significand >>= Between(1, 63);  // subnormal
    return {static_cast<std::uint16_t>(sign | exponent), significand};
  }

  // b near a: the same or neighbouring exponents, or just out of reach.
  ExtendedBits Near(ExtendedBits a) {
    ExtendedBits b = Value();
    const int exponent = (a.SignExponent & 0x7FFF) + Between(-70, 70);
    if (exponent >= 1 && exponent <= 0x7FFE && (a.SignExponent & 0x7FFF) != 0x7FFF) {
      b.SignExponent = static_cast<std::uint16_t>((b.SignExponent & 0x8000) | exponent);
      b.Significand |= PortableExtended::IntegerBit;
    }
    if (Chance(10)) b.Significand = a.Significand + static_cast<std::uint64_t>(Between(-2, 2));
    return Canonical(b);
  }

  ExtendedBits Special(std::uint16_t sign) {
    switch (engine_() % 5) {
      case 0:
        return {sign, 0};  // zero
      case 1:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), PortableExtended::IntegerBit};  // infinity
      case 2:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), PortableExtended::IntegerBit | (engine_() >> 1) | 1};  // NaN
      case 3:
        return {static_cast<std::uint16_t>(sign | 0x7FFE), ~std::uint64_t{0}};  // the largest finite
      default:
        return {sign, 1};  // the least subnormal
    }
  }

private:
  std::mt19937_64 engine_;
};

bool IsNaN(ExtendedBits x) { return (x.SignExponent & 0x7FFF) == 0x7FFF && x.Significand != PortableExtended::IntegerBit; }
bool IsSignalling(ExtendedBits x) { return IsNaN(x) && (x.Significand & (std::uint64_t{1} << 62)) == 0; }
bool IsFinite(ExtendedBits x) { return (x.SignExponent & 0x7FFF) != 0x7FFF; }
bool IsZero(ExtendedBits x) { return (x.SignExponent & 0x7FFF) == 0 && x.Significand == 0; }
bool IsInfinite(ExtendedBits x) { return !IsFinite(x) && !IsNaN(x); }

// The faults the core can raise, as the x87 unit flags them.
struct Faults {
  bool Overflow = false;
  bool DivisionByZero = false;
  bool Invalid = false;
  bool operator==(const Faults&) const = default;
};

std::string Text(const Faults& f) {
  std::string text;
  if (f.Overflow) text += " overflow";
  if (f.DivisionByZero) text += " division-by-zero";
  if (f.Invalid) text += " invalid";
  return text.empty() ? " none" : text;
}

Faults Flagged() {
  return {std::fetestexcept(FE_OVERFLOW) != 0, std::fetestexcept(FE_DIVBYZERO) != 0, std::fetestexcept(FE_INVALID) != 0};
}

// The faults read off the result alone, as the core does: an infinity from
// finite operands is an overflow, or a division by zero when the divisor is
// zero; a NaN from no NaN, or any signalling NaN operand, an invalid operation.
Faults FromResult(ExtendedBits result, std::initializer_list<ExtendedBits> operands, bool division = false) {
  bool allFinite = true;
  bool anyNaN = false;
  bool anySignalling = false;
  for (const ExtendedBits& x : operands) {
    allFinite = allFinite && IsFinite(x);
    anyNaN = anyNaN || IsNaN(x);
    anySignalling = anySignalling || IsSignalling(x);
  }
  Faults faults;
  const bool infinite = IsInfinite(result);
  if (infinite && allFinite) {
    if (division && IsZero(*(operands.begin() + 1)))
      faults.DivisionByZero = true;
    else
      faults.Overflow = true;
  }
  faults.Invalid = (IsNaN(result) && !anyNaN) || anySignalling;
  return faults;
}

// Keeps the compiler from moving an operation across the reading or
// clearing of the flags: the value counts as read and written in memory here.
template <class T>
void Pin(T& value) {
  asm volatile("" : "+m"(value) : : "memory");
}

class Differences {
public:
  explicit Differences(std::string operation) : operation_(std::move(operation)) {}
  void Add(const std::string& description) {
    if (++count_ <= 20) ADD_FAILURE() << operation_ << description;
  }
  // cases counts all, RandomCases() of them random, the rest built.
  void Finish(std::uint64_t cases) {
    std::cout << "[ extended ] " << operation_ << ": " << RandomCases() << " random and " << cases - RandomCases()
              << " built cases, " << count_ << " differences" << std::endl;
    EXPECT_EQ(count_, 0u) << operation_;
  }

private:
  std::string operation_;
  std::uint64_t count_ = 0;
};

// One binary operation, native and portable, with the hardware's flags.
template <class NativeOp, class PortableOp>
void CheckBinary(const char* name, NativeOp nativeOp, PortableOp portableOp, bool division,
                 const std::vector<std::pair<ExtendedBits, ExtendedBits>>& hard, std::uint64_t stream) {
  Differences differences(name);
  OperandSource source(stream);
  std::uint64_t cases = 0;
  const auto check = [&](ExtendedBits a, ExtendedBits b) {
    ++cases;
    NativeExtended x = NativeExtended::FromBits(a);
    NativeExtended y = NativeExtended::FromBits(b);
    std::feclearexcept(FE_ALL_EXCEPT);
    Pin(x);
    Pin(y);
    NativeExtended result = nativeOp(x, y);
    Pin(result);
    const Faults flagged = Flagged();
    const ExtendedBits expected = result.Bits();
    const ExtendedBits actual = portableOp(PortableExtended::FromBits(a), PortableExtended::FromBits(b)).Bits();
    const Faults derived = FromResult(actual, {a, b}, division);
    if (expected != actual || flagged != derived)
      differences.Add("(" + Text(a) + ", " + Text(b) + "): x87 " + Text(expected) + Text(flagged) + ", portable " +
                      Text(actual) + Text(derived));
  };
  for (const auto& [a, b] : hard) check(Canonical(a), Canonical(b));
  for (const auto& [a, b] : NaNPairs()) check(a, b);
  for (std::uint64_t i = 0; i < RandomCases(); ++i) {
    const ExtendedBits a = source.Value();
    check(a, source.Chance(50) ? source.Near(a) : source.Value());
  }
  differences.Finish(cases);
}

// Pairs whose sum or difference is a tie, or a unit either side of one:
// b is half a unit in a's last place, at every distance a subnormal allows.
std::vector<std::pair<ExtendedBits, ExtendedBits>> SumTies() {
  std::vector<std::pair<ExtendedBits, ExtendedBits>> pairs;
  OperandSource source(1);
  for (int i = 0; i < 20000; ++i) {
    const int exponent = source.Chance(20) ? source.Between(1, 80) : source.Between(70, 0x7FFE);
    const ExtendedBits a{Exponent(exponent, source.Chance(50)), source.Significand()};
    const int shift = source.Between(62, 66);
    const int bExponent = exponent - shift;
    std::uint64_t bSignificand = PortableExtended::IntegerBit + static_cast<std::uint64_t>(source.Between(-1, 1));
    ExtendedBits b{Exponent(bExponent > 0 ? bExponent : 0, source.Chance(50)), bSignificand};
    if (bExponent <= 0) b.Significand = bSignificand >> std::min(63, 1 - bExponent);
    if (b.Significand == 0) continue;
    pairs.push_back({a, b});
    pairs.push_back({b, a});
  }
  // Cancellation down to the subnormals, and zeros of both signs.
  for (int i = 0; i < 2000; ++i) {
    const ExtendedBits a{Exponent(source.Between(1, 3)), source.Significand()};
    pairs.push_back({a, {Exponent(a.SignExponent, true), a.Significand - static_cast<std::uint64_t>(source.Between(0, 9))}});
  }
  for (std::uint16_t s : {0, 0x8000})
    for (std::uint16_t t : {0, 0x8000}) pairs.push_back({{s, 0}, {t, 0}});
  return pairs;
}

// Products that are exact ties: u * 2^k times v * 2^(63 - k) with u and v
// odd is an odd multiple of 2^63. Also their neighbours, at every scale.
std::vector<std::pair<ExtendedBits, ExtendedBits>> ProductTies() {
  std::vector<std::pair<ExtendedBits, ExtendedBits>> pairs;
  OperandSource source(2);
  while (pairs.size() < 20000) {
    const int k = source.Between(1, 62);
    const std::uint64_t u = (source.Bits() >> k) | 1 | (std::uint64_t{1} << (63 - k));
    const std::uint64_t v = (source.Bits() >> (63 - k)) | 1 | (std::uint64_t{1} << k);
    // The product's biased exponent is about aExponent + bExponent - 16383:
    // aim it at the subnormals, the overflow edge or anywhere.
    const int aExponent = source.Between(1, 0x7FFE);
    const int target = source.Chance(30)   ? source.Between(-70, 70)
                       : source.Chance(20) ? source.Between(0x7FFE - 3, 0x7FFE + 2)
                                           : source.Between(1, 0x7FFE);
    const int bExponent = target - aExponent + 16383;
    if (bExponent < 1 || bExponent > 0x7FFE) continue;
    const auto nudge = static_cast<std::uint64_t>(source.Between(-1, 1));
    pairs.push_back({{Exponent(aExponent, source.Chance(50)), (u << k) + nudge},
                     {Exponent(bExponent, source.Chance(50)), v << (63 - k)}});
  }
  return pairs;
}

// Quotients a hair from a tie: a is the product b * (q + 1/2), rounded.
std::vector<std::pair<ExtendedBits, ExtendedBits>> QuotientNearTies() {
  std::vector<std::pair<ExtendedBits, ExtendedBits>> pairs;
  OperandSource source(3);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t b = source.Significand();
    const std::uint64_t q = source.Significand();
    // b * (2q + 1) / 2^65, the top 64 bits of b * (q + 1/2) / 2^64.
    const UInt128 low = UInt128{b} * q + (b >> 1);
    std::uint64_t top = static_cast<std::uint64_t>(low >> 64);
    if (top < PortableExtended::IntegerBit) top = static_cast<std::uint64_t>(low >> 63);
    const int aExponent = source.Between(100, 0x7FFE - 100);
    const int bExponent = aExponent + source.Between(-80, 80);
    pairs.push_back({{Exponent(aExponent), top + static_cast<std::uint64_t>(source.Between(-1, 1))},
                     {Exponent(bExponent), b}});
  }
  return pairs;
}

TEST(ExtendedOps, Add) {
  CheckBinary("add", std::plus<>(), std::plus<>(), false, SumTies(), 11);
}

TEST(ExtendedOps, Subtract) {
  CheckBinary("subtract", std::minus<>(), std::minus<>(), false, SumTies(), 12);
}

TEST(ExtendedOps, Multiply) {
  CheckBinary("multiply", std::multiplies<>(), std::multiplies<>(), false, ProductTies(), 13);
}

TEST(ExtendedOps, Divide) {
  CheckBinary("divide", std::divides<>(), std::divides<>(), true, QuotientNearTies(), 14);
}

TEST(ExtendedOps, Compare) {
  Differences differences("compare");
  OperandSource source(15);
  std::uint64_t cases = 0;
  const auto check = [&](ExtendedBits a, ExtendedBits b) {
    ++cases;
    const NativeExtended x = NativeExtended::FromBits(a), y = NativeExtended::FromBits(b);
    const PortableExtended p = PortableExtended::FromBits(a), q = PortableExtended::FromBits(b);
    const bool expected[] = {x == y, x < y, x <= y, x > y, x >= y, x.IsInfinite(), x.IsNaN(), x.SignBit()};
    const bool actual[] = {p == q, p < q, p <= q, p > q, p >= q, p.IsInfinite(), p.IsNaN(), p.SignBit()};
    if (std::memcmp(expected, actual, sizeof expected) != 0) differences.Add("(" + Text(a) + ", " + Text(b) + ")");
  };
  for (std::uint16_t s : {0, 0x8000})
    for (std::uint16_t t : {0, 0x8000}) check({s, 0}, {t, 0});
  for (std::uint64_t i = 0; i < RandomCases(); ++i) {
    const ExtendedBits a = source.Value();
    check(a, source.Chance(30) ? a : source.Chance(50) ? source.Near(a) : source.Value());
  }
  differences.Finish(cases);
}

// The square root of (r + 1/2)^2, truncated to 64 bits, and its neighbours:
// roots a hair from a tie.
std::vector<ExtendedBits> RootNearTies() {
  std::vector<ExtendedBits> values;
  OperandSource source(4);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t r = source.Significand();
    const UInt128 square = UInt128{r} * r + r;  // (r + 1/2)^2 - 1/4
    const int even = 2 * source.Between(-8000, 8000);
    const std::uint64_t top = static_cast<std::uint64_t>(square >> 64);
    const int exponent = 16383 + 63 + (top >= PortableExtended::IntegerBit ? 64 : 63) + even;
    const std::uint64_t significand = top >= PortableExtended::IntegerBit ? top : static_cast<std::uint64_t>(square >> 63);
    values.push_back({Exponent(exponent), significand + static_cast<std::uint64_t>(source.Between(-1, 1))});
  }
  return values;
}

TEST(ExtendedOps, SquareRoot) {
  Differences differences("square root");
  OperandSource source(16);
  std::uint64_t cases = 0;
  const auto check = [&](ExtendedBits a) {
    ++cases;
    NativeExtended x = NativeExtended::FromBits(a);
    std::feclearexcept(FE_ALL_EXCEPT);
    Pin(x);
    NativeExtended result = Sqrt(x);
    Pin(result);
    const Faults flagged = Flagged();
    const ExtendedBits expected = result.Bits();
    const ExtendedBits actual = Sqrt(PortableExtended::FromBits(a)).Bits();
    const Faults derived = FromResult(actual, {a});
    if (expected != actual || flagged != derived)
      differences.Add("(" + Text(a) + "): x87 " + Text(expected) + Text(flagged) + ", portable " + Text(actual) + Text(derived));
  };
  for (const ExtendedBits& a : RootNearTies()) check(Canonical(a));
  for (std::uint64_t i = 0; i < RandomCases(); ++i) check(source.Value());
  differences.Finish(cases);
}

// Narrowing: ties at the double's 53rd bit and in its subnormal range, and
// the largest double and the values beyond it.
TEST(ExtendedOps, ToDouble) {
  Differences differences("to double");
  OperandSource source(17);
  std::uint64_t cases = 0;
  const auto check = [&](ExtendedBits a) {
    ++cases;
    NativeExtended x = NativeExtended::FromBits(a);
    std::feclearexcept(FE_ALL_EXCEPT);
    Pin(x);
    double expected = x.ToDouble();
    Pin(expected);
    const Faults flagged = Flagged();
    const double actual = PortableExtended::FromBits(a).ToDouble();
    Faults derived = FromResult(PortableExtended(actual).Bits(), {a});
    if (std::bit_cast<std::uint64_t>(expected) != std::bit_cast<std::uint64_t>(actual) || flagged != derived)
      differences.Add("(" + Text(a) + "): x87 " + Text(expected) + Text(flagged) + ", portable " + Text(actual) +
                      Text(derived));
  };
  for (int exponent = 16383 - 1100; exponent <= 16383 + 1030; ++exponent)
    for (std::uint64_t low : {0x400ULL, 0x3FFULL, 0x401ULL, 0xC00ULL, 0x7FFULL})
      for (std::uint64_t high : {0x8000000000000000ULL, 0xFFFFFFFFFFFFF800ULL, 0xA5A5A5A5A5A5A000ULL})
        check({Exponent(exponent), high | low});
  for (std::uint64_t i = 0; i < RandomCases(); ++i) check(source.Value());
  differences.Finish(cases);
}

TEST(ExtendedOps, FromDouble) {
  Differences differences("from double");
  OperandSource source(18);
  std::uint64_t cases = 0;
  const auto check = [&](std::uint64_t bits) {
    ++cases;
    double x = std::bit_cast<double>(bits);
    std::feclearexcept(FE_ALL_EXCEPT);
    Pin(x);
    NativeExtended widened(x);
    Pin(widened);
    const Faults flagged = Flagged();
    const ExtendedBits expected = widened.Bits();
    const ExtendedBits actual = PortableExtended(std::bit_cast<double>(bits)).Bits();
    const bool signalling = (bits & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL && (bits & 0x000FFFFFFFFFFFFFULL) != 0 &&
                            (bits & 0x0008000000000000ULL) == 0;
    if (expected != actual || flagged != Faults{false, false, signalling})
      differences.Add("(" + Text(std::bit_cast<double>(bits)) + "): x87 " + Text(expected) + Text(flagged) + ", portable " +
                      Text(actual));
  };
  for (std::uint64_t bits : {0ULL, 1ULL, 0x000FFFFFFFFFFFFFULL, 0x0010000000000000ULL, 0x7FEFFFFFFFFFFFFFULL,
                             0x7FF0000000000000ULL, 0x7FF0000000000001ULL, 0x7FF8000000000000ULL})
    for (std::uint64_t sign : {0ULL, 0x8000000000000000ULL}) check(bits | sign);
  for (std::uint64_t i = 0; i < RandomCases(); ++i) {
    std::uint64_t bits = source.Bits();
    if (source.Chance(20)) bits &= 0x800FFFFFFFFFFFFFULL;  // subnormal
    if (source.Chance(5)) bits |= 0x7FF0000000000000ULL;   // infinity or NaN
    check(bits);
  }
  differences.Finish(cases);
}

TEST(ExtendedOps, FromUnsignedAndScale) {
  Differences differences("from unsigned, scale by a power of two, negate");
  OperandSource source(19);
  std::uint64_t cases = 0;
  for (std::uint64_t i = 0; i < RandomCases(); ++i) {
    ++cases;
    const std::uint64_t u = source.Bits() >> source.Between(0, 63);
    const ExtendedBits a = source.Value();
    const int n = source.Chance(50) ? source.Between(-40000, 40000) : source.Between(-100, 100);
    const ExtendedBits expected[] = {NativeExtended::FromUnsigned(u).Bits(),
                                     ScaleByPowerOfTwo(NativeExtended::FromBits(a), n).Bits(),
                                     (-NativeExtended::FromBits(a)).Bits()};
    const ExtendedBits actual[] = {PortableExtended::FromUnsigned(u).Bits(),
                                   ScaleByPowerOfTwo(PortableExtended::FromBits(a), n).Bits(),
                                   (-PortableExtended::FromBits(a)).Bits()};
    for (int k = 0; k < 3; ++k)
      if (expected[k] != actual[k])
        differences.Add("(" + std::to_string(u) + ", " + Text(a) + ", " + std::to_string(n) + ") #" + std::to_string(k) +
                        ": x87 " + Text(expected[k]) + ", portable " + Text(actual[k]));
  }
  differences.Finish(cases);
}

}  // namespace
}  // namespace orbisan
