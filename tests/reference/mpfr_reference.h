// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An oracle for the numeric core, written from the rules alone with GNU MPFR
// and GMP, for the differential test and the fuzz property checks alike. It
// never includes or calls the code under test: every rounding is an explicit
// MPFR operation at 64-bit precision in the x87 extended range or at 53-bit
// precision in the double range, with gradual underflow.

#include <cstdint>
#include <string>
#include <string_view>

namespace orbisan::reference {

// An extended value as its 80 bits: the sign and the 15-bit biased exponent,
// then the 64-bit significand with its explicit integer bit. The oracle's own
// carrier, the same on every processor whatever long double is there.
struct Extended80 {
  std::uint16_t SignExponent;
  std::uint64_t Significand;

  friend bool operator==(const Extended80&, const Extended80&) = default;
};

struct ParseOutcome {
  bool OverflowFault;
  Extended80 Value;  // meaningful when OverflowFault is false
  std::int32_t ErrorPosition;
};

// The text read by the grammar of number_grammar.h; a malformed text gives
// the digits met before its error, unscaled and unsigned.
ParseOutcome ParseReal(std::string_view text);

struct ValidateOutcome {
  bool OverflowFault;
  bool Ok;
  double Value;  // meaningful when OverflowFault is false
};

ValidateOutcome ValidateNumber(std::string_view text, double min, double max);

std::string FormatFixed(double value, std::int32_t width, std::int32_t decimals);

double TensileToBhn(double x);

// The cosine and tangent are correctly rounded to the extended format.
struct LimitInputs {
  double FCoefficient;
  double Mass;
  double Diameter;
  double Thickness;
  double Obliquity;
};
double ComputeVLimit(const LimitInputs& inputs);

double MinutesToLinear(double minutes);
double MilsToLinear(double mils);

// The Thickness an accepted e/d ratio stores: the exact product rounded to
// the extended format, then to double.
double ThicknessFor(double ratio, double diameter);

enum class Measure { Distance = 0, Minutes = 1, Mils = 2 };
struct DispersionOutcome {
  double StdDev;
  double Zone50;
};
DispersionOutcome ComputeDispersion(double mean_dispersion, Measure measure);

// pi/180 rounded once to the extended format, derived from MPFR's pi.
Extended80 DegreesToRadians();

// Arithmetic in the emulated formats, exposed so that the oracle can be
// checked against the processor's own extended and double operations where
// it has them, and the project's extended type against the oracle.
enum class Operation { Add, Subtract, Multiply, Divide };
Extended80 ExtendedOperation(Operation op, Extended80 a, Extended80 b);
Extended80 ExtendedSquareRoot(Extended80 x);
Extended80 ExtendedCosine(Extended80 x);
Extended80 ExtendedTangent(Extended80 x);
Extended80 Widen(double x);
double NarrowToDouble(Extended80 x);
bool IsFinite(Extended80 x);

}  // namespace orbisan::reference
