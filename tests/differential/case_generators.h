// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Inputs for the differential test: random values plus the adversarial ones
// where a wrong rounding shows (near-ties, range ends, field bounds, carries).
// Everything comes from one seeded engine, so a failure can be replayed.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "mpfr_reference.h"

namespace orbisan::differential {

class Rng {
public:
  Rng(std::uint64_t seed, std::uint64_t stream) : engine_(seed + stream * 0x9E3779B97F4A7C15ULL) {}

  std::uint64_t Bits() { return engine_(); }
  std::uint64_t Below(std::uint64_t n) { return engine_() % n; }
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(high - low) + 1));
  }
  double Unit() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }
  bool Chance(double probability) { return Unit() < probability; }
  double Uniform(double low, double high);
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(items.size())];
  }

private:
  std::mt19937_64 engine_;
};

std::vector<std::string> ParseTexts(Rng& rng);

struct ValidateRange {
  double Min;
  double Max;
};
// A range for one text: a window field's, or one whose ends sit on the
// text's own double or its neighbours, so that both sides of each bound show.
ValidateRange ChooseRange(Rng& rng, const std::string& text);

struct FormatCase {
  double Value;
  std::int32_t Width;
  std::int32_t Decimals;
};
std::vector<FormatCase> FormatCases(Rng& rng);

std::vector<double> TensileStrengths(Rng& rng);

std::vector<reference::LimitInputs> LimitInputs(Rng& rng);

struct RatioAndDiameter {
  double Ratio;
  double Diameter;
};
// Ratios in [0.1, 5] and diameters in [1, 5] as typed texts give them, random
// doubles, the ends and their neighbours, and products near a tie where
// rounding to the extended format and then to double lands elsewhere than
// rounding to double at once.
std::vector<RatioAndDiameter> ThicknessInputs(Rng& rng);

// Mean dispersions in [0.1, 30], its ends and their neighbours.
std::vector<double> MeanDispersions(Rng& rng, std::size_t count);

}  // namespace orbisan::differential
