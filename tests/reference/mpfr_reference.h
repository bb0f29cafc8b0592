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

struct ParseOutcome {
  bool OverflowFault;
  long double Value;  // meaningful when OverflowFault is false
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

// The C library's cosine and tangent may be one unit off in the last extended
// place, so these take the offset, in extended ulps (-1, 0 or +1), that is
// applied to the correctly rounded cosine or tangent before it is used.
struct LimitInputs {
  double FCoefficient;
  double Mass;
  double Diameter;
  double Thickness;
  double Obliquity;
};
double ComputeVLimit(const LimitInputs& inputs, int cosine_offset_ulps);

double MinutesToLinear(double minutes, int tangent_offset_ulps);
double MilsToLinear(double mils, int tangent_offset_ulps);

// The Thickness an accepted e/d ratio stores: the exact product rounded to
// the extended format, then to double.
double ThicknessFor(double ratio, double diameter);

enum class Measure { Distance = 0, Minutes = 1, Mils = 2 };
struct DispersionOutcome {
  double StdDev;
  double Zone50;
};
DispersionOutcome ComputeDispersion(double mean_dispersion, Measure measure, int tangent_offset_ulps);

// pi/180 rounded once to the extended format, derived from MPFR's pi.
long double DegreesToRadians();

// Arithmetic in the emulated formats, exposed so that the oracle itself can
// be checked against the processor's own extended and double operations.
enum class Operation { Add, Subtract, Multiply, Divide };
long double ExtendedOperation(Operation op, long double a, long double b);
double NarrowToDouble(long double x);

}  // namespace orbisan::reference
