// SPDX-License-Identifier: GPL-3.0-or-later
// The work that goes through the extended type: a keystroke's validation,
// long pasted texts, and the calculations behind "Run" and "Compute". Built
// once with each implementation, so that bench/run.sh can set the portable
// figures beside the native ones (bench/compare_builds.py).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "arithmetic_fault.h"
#include "ballistic_state.h"
#include "dispersion.h"
#include "number_text.h"
#include "typed_text.h"

namespace orbisan::bench {
namespace {

// Ten characters typed into each field: the digits fit the exact integer
// accumulator, and one scaling by a power of ten follows.
const std::vector<RangedText> TenCharacterTexts = {
    TypedInto(1, "47000.0001"),  TypedInto(2, "12.3456789"), TypedInto(3, "3.14159265"), TypedInto(4, "0.12345678"),
    TypedInto(5, "115000.125"), TypedInto(7, "45.1234567"), TypedInto(10, "0.30000001")};

// One text an iteration, the seven in turn.
void Keystroke(benchmark::State& state) {
  std::size_t next = 0;
  for (auto _ : state) {
    const RangedText& typed = TenCharacterTexts[next];
    next = next + 1 == TenCharacterTexts.size() ? 0 : next + 1;
    double value;
    bool ok;
    ValidateNumber(typed.Text, value, ok, typed.Min, typed.Max);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(ok);
  }
}

// More digits than the integer accumulator holds: every further digit is
// two extended steps.
void LongMantissa(benchmark::State& state) {
  const RangedText typed = TypedInto(3, "1.234567890123456789012345678901234567890");
  for (auto _ : state) {
    double value;
    bool ok;
    ValidateNumber(typed.Text, value, ok, typed.Min, typed.Max);
    benchmark::DoNotOptimize(value);
  }
}

// A pasted text, into the field of that number.
void Pasted(benchmark::State& state, std::string text, int field) {
  const EntryField& pasted = EntryFieldNumbered(field);
  for (auto _ : state) {
    double value = 0;
    bool ok = false;
    try {
      ValidateNumber(text, value, ok, pasted.Min, pasted.Max);
    } catch (const ArithmeticFault&) {
      ok = false;
    }
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

constexpr std::size_t Megabyte = 1 << 20;

std::string ZerosThen47000() { return std::string(Megabyte - 5, '0') + "47000"; }

// Digits that pass the extended range after about 4933 of them: the rest
// are read as an infinity, and the text faults at its end.
std::string RepeatedDigits() {
  std::string text;
  text.reserve(Megabyte);
  while (text.size() < Megabyte) text += "1234567890";
  text.resize(Megabyte);
  return text;
}

// A point, a million zeros, then a digit: one scaling far below the
// extended range.
std::string TinyFraction() { return "0." + std::string(Megabyte - 3, '0') + "7"; }

void VLimit(benchmark::State& state, double obliquity) {
  InitBallisticState();
  BallisticState.Obliquity = obliquity;
  for (auto _ : state) benchmark::DoNotOptimize(ComputeVLimit());
}

void Dispersion(benchmark::State& state, TDispersionType type) {
  InitBallisticState();
  BallisticState.DispersionType = type;
  for (auto _ : state) {
    ComputeDispersion();
    benchmark::DoNotOptimize(BallisticState.Zone50);
  }
}

void Thickness(benchmark::State& state) {
  double ratio = 1.25;
  double diameter = 3.3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ratio);
    benchmark::DoNotOptimize(diameter);
    benchmark::DoNotOptimize(ThicknessFor(ratio, diameter));
  }
}

void RegisterAll() {
  benchmark::RegisterBenchmark("ValidateNumber/keystroke, 10 characters", Keystroke);
  benchmark::RegisterBenchmark("ValidateNumber/40 digits", LongMantissa);
  benchmark::RegisterBenchmark("ValidateNumber/1 MB of zeros then 47000", Pasted, ZerosThen47000(), 1);
  benchmark::RegisterBenchmark("ValidateNumber/1 MB of digits, overflow fault", Pasted, RepeatedDigits(), 1);
  benchmark::RegisterBenchmark("ValidateNumber/1 MB fraction below the range", Pasted, TinyFraction(), 7);
  benchmark::RegisterBenchmark("ComputeVLimit/obliquity 0", VLimit, 0.0);
  benchmark::RegisterBenchmark("ComputeVLimit/obliquity 60", VLimit, 60.0);
  benchmark::RegisterBenchmark("ComputeDispersion/distance", Dispersion, dtDistance);
  benchmark::RegisterBenchmark("ComputeDispersion/mils", Dispersion, dtMils);
  benchmark::RegisterBenchmark("ThicknessFor", Thickness);
}

}  // namespace
}  // namespace orbisan::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  orbisan::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
