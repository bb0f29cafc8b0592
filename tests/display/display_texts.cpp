// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the window would show for many random valid entries: each line
// holds the entry texts and the result texts of one calculation, made by the
// same calls the window's handlers make. Two builds that must agree (native
// and portable extended arithmetic, two processors) print identical files.
//
//   display_texts CASES [SEED [bits]]   CASES entries per calculation; with
//                                       "bits", each result's double as well
//
// The entries are typed texts: values with a few decimals, as people type
// them, and doubles written out in full, read back through ValidateNumber.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <initializer_list>
#include <string>

#include "ballistic_state.h"
#include "decimal_text.h"
#include "dispersion.h"
#include "entry_fields.h"
#include "hardness.h"
#include "number_text.h"

namespace orbisan {
namespace {

bool PrintBits = false;

// The results' bits, for comparing builds below the display's rounding.
std::string Bits(std::initializer_list<double> values) {
  if (!PrintBits) return "";
  std::string text;
  for (double value : values) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[20];
    text += " 0x";
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr);
  }
  return text;
}

class EntrySource {
public:
  explicit EntrySource(std::uint64_t seed) : engine_(seed) {}

  // A text whose number lies in [min, max]: half of them with 0 to 4
  // decimals, half the shortest text of a random double in the range.
  std::string Text(double min, double max) {
    const double unit = static_cast<double>(engine_() >> 11) * 0x1p-53;
    const double value = min + (max - min) * unit;
    if (engine_() % 2 == 0) return reference::QuickFixedText(value, static_cast<int>(engine_() % 5));
    return reference::QuickShortestText(value);
  }

  std::uint64_t Below(std::uint64_t n) { return engine_() % n; }

private:
  std::mt19937_64 engine_;
};

// The value the window stores for a text its field accepts; a text the
// rounding of the decimals carried out of the range is drawn again.
double Entered(EntrySource& source, std::string& text, EntryTarget target) {
  const EntryField& field = EntryFieldFor(target);
  for (;;) {
    text = source.Text(field.Min, field.Max);
    double value = 0;
    bool ok = false;
    ValidateNumber(text, value, ok, field.Min, field.Max);
    if (ok) return value;
  }
}

void LimitVelocities(std::uint64_t cases, EntrySource& source) {
  std::string f, mass, diameter, ratio, angle;
  for (std::uint64_t i = 0; i < cases; ++i) {
    InitBallisticState();
    BallisticState.FCoefficient = Entered(source, f, EntryTarget::FCoefficient);
    BallisticState.Mass = Entered(source, mass, EntryTarget::Mass);
    BallisticState.Diameter = Entered(source, diameter, EntryTarget::Diameter);
    const double ratioValue = Entered(source, ratio, EntryTarget::RatioToThickness);
    BallisticState.Thickness = ThicknessFor(ratioValue, BallisticState.Diameter);
    // One in four at the ends of the angle's range, where the cosine is
    // exactly 1 or 1/2 and the velocity can be an exact half.
    if (source.Below(4) == 0) {
      const bool sixty = source.Below(2) == 0;
      angle = sixty ? "60" : "0";
      BallisticState.Obliquity = sixty ? 60 : 0;
    } else {
      BallisticState.Obliquity = Entered(source, angle, EntryTarget::Obliquity);
    }
    const double velocity = ComputeVLimit();
    std::printf("vlimit %s %s %s %s %s | %s %s%s\n", f.c_str(), mass.c_str(), diameter.c_str(), ratio.c_str(),
                angle.c_str(), FormatFixed(velocity, 4, 0).c_str(), FormatFixed(BallisticState.Thickness, 3, 2).c_str(),
                Bits({velocity, BallisticState.Thickness}).c_str());
  }
}

void Hardnesses(std::uint64_t cases, EntrySource& source) {
  std::string tensile;
  for (std::uint64_t i = 0; i < cases; ++i) {
    const double strength = Entered(source, tensile, EntryTarget::TensileStrength);
    const double hardness = TensileToBhn(strength);
    std::printf("bhn %s | %s%s\n", tensile.c_str(), FormatFixed(hardness, 3, 0).c_str(), Bits({hardness}).c_str());
  }
}

void Dispersions(std::uint64_t cases, EntrySource& source) {
  std::string mean;
  for (std::uint64_t i = 0; i < cases; ++i) {
    InitBallisticState();
    BallisticState.MeanDispersion = Entered(source, mean, EntryTarget::MeanDispersion);
    BallisticState.DispersionType = static_cast<TDispersionType>(i % 3);
    ComputeDispersion();
    std::printf("dispersion %d %s | %s %s%s\n", static_cast<int>(i % 3), mean.c_str(),
                FormatFixed(BallisticState.Zone50, 3, 3).c_str(), FormatFixed(BallisticState.StdDev, 3, 3).c_str(),
                Bits({BallisticState.Zone50, BallisticState.StdDev}).c_str());
  }
}

}  // namespace
}  // namespace orbisan

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: display_texts CASES [SEED]\n", stderr);
    return 2;
  }
  std::uint64_t cases = 0;
  std::uint64_t seed = 20261216;
  std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), cases);
  if (argc > 2) std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), seed);
  orbisan::PrintBits = argc > 3 && std::strcmp(argv[3], "bits") == 0;
  orbisan::EntrySource source(seed);
  orbisan::LimitVelocities(cases, source);
  orbisan::Hardnesses(cases, source);
  orbisan::Dispersions(3 * cases, source);
  return 0;
}
