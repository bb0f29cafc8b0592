// SPDX-License-Identifier: GPL-3.0-or-later
// The number-text routines beside the standard library's conversions, on the
// texts a user types and on pasted texts of growing length.
#include "number_text.h"
#include "ratio_reporter.h"
#include "typed_text.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace orbisan::bench {
namespace {

// Times each number-text routine and its standard-library counterpart on identical input, under
// names of the form "<routine>/<case>". RegisterAll crosses text groups, paste lengths and result
// formats with the routines, and the reporter in main pairs the results up again by those names.
// The routine part must therefore be spelled the same in RegisterAll and in main's pairs, or the
// ratio rows disappear. Benchmarks over a group or a display record how many values one iteration
// handles, so their times come out per value; paste benchmarks record bytes and are compared per
// whole text.
struct TextGroup {
  const char* Name;
  std::vector<RangedText> Texts;
};

// Follows the field table, so a field added to EntryFields joins this group with no change here.
std::vector<RangedText> StartUpTexts() {
  std::vector<RangedText> texts;
  for (const EntryField& field : EntryFields) texts.push_back(TypedInto(field.Number, field.InitialText));
  return texts;
}

// Each text with the range of the field it is typed into.
const std::vector<TextGroup>& TypedGroups() {
  // Built on the first call and kept until the program ends, because the registered benchmarks
  // hold pointers to the elements. The texts are only views, so what they point at has to last as
  // long, as string literals do.
  static const std::vector<TextGroup> groups{
      {"start-up texts", StartUpTexts()},
      {"typical values",
       {TypedInto(1, "52500"), TypedInto(2, "12.5"), TypedInto(3, "2.75"), TypedInto(4, "0.85"),
        TypedInto(5, "145000"), TypedInto(7, "30"), TypedInto(10, "1.25")}},
      {"bounds",
       {TypedInto(1, "10000"), TypedInto(1, "90000"), TypedInto(2, "2"), TypedInto(2, "99"), TypedInto(3, "1"),
        TypedInto(4, "0.1"), TypedInto(5, "273000"), TypedInto(7, "60"), TypedInto(10, ".1")}},
      {"rejected while typing",
       {TypedInto(1, "4"), TypedInto(1, "470"), TypedInto(2, "100"), TypedInto(7, "45 "), TypedInto(3, "1,5"),
        TypedInto(10, "0.09")}},
  };
  return groups;
}

// A pasted text that is read to its end and accepted into the F
// coefficient: leading zeros keep the accumulator exact however long the
// text grows.
std::string PastedText(std::size_t length) {
  // length must be at least 5: the subtraction is unsigned and would wrap to a huge count below
  // that. For 1024 the text is 1019 zeros followed by 47000.
  std::string text(length - 5, '0');
  text += "47000";
  return text;
}

struct LongText {
  const char* Name;
  std::size_t Length;
};

constexpr LongText kLongTexts[] = {{"1 KB paste", 1024}, {"64 KB paste", 64 * 1024}, {"1 MB paste", 1024 * 1024}};

// Width and Decimals are repeated by hand in Name, as in "(3,2)", so the two have to be changed
// together.
struct Display {
  const char* Name;
  std::int32_t Width;
  std::int32_t Decimals;
  std::vector<double> Values;
};

// The window's four result formats, each with values it really shows.
const std::vector<Display>& Displays() {
  static const std::vector<Display> displays{
      {"limit velocity (4,0)", 4, 0, {1516.9184772645715, 590.2716, 2871.004}},
      {"plate thickness (3,2)", 3, 2, {3.0, 0.375, 13.125}},
      {"hardness (3,0)", 3, 0, {237.0, 197.4, 555.5}},
      {"dispersion (3,3)", 3, 3, {0.37599346, 0.50717, 2.4461}},
  };
  return displays;
}

// Does not look at how far the conversion got: "1,5" gives 1 and "45 " gives 45. A text with no
// number at its start leaves the 0 in place.
double FromChars(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// What a field validator built on the standard library would do.
bool FromCharsInRange(std::string_view text, double& value, double min, double max) {
  // Cleared first, so that a rejected text leaves 0 in value and not an earlier result.
  value = 0;
  double parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The end pointer catches trailing characters: "45 " stops after the 5 and "1,5" after the 1,
  // and both are rejected. A value equal to min or max is accepted.
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || parsed < min || parsed > max) {
    return false;
  }
  value = parsed;
  return true;
}

std::string ToCharsFixed(double value, std::int32_t decimals) {
  // The largest double has 309 digits before the point, so with a sign, a point and the 0 to 3
  // decimals used here the text fits, and result.ptr is the end of a complete number.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

void ParseRealGroup(benchmark::State& state, const TextGroup* group) {
  for (auto _ : state) {
    for (const RangedText& typed : group->Texts) {
      benchmark::DoNotOptimize(ParseReal(typed.Text));
    }
  }
  // One iteration reads the whole group, so the reporter has to divide by its size, 7 for the
  // typical values.
  SetItemsPerIteration(state, static_cast<double>(group->Texts.size()));
}

void FromCharsGroup(benchmark::State& state, const TextGroup* group) {
  for (auto _ : state) {
    for (const RangedText& typed : group->Texts) {
      benchmark::DoNotOptimize(FromChars(typed.Text));
    }
  }
  SetItemsPerIteration(state, static_cast<double>(group->Texts.size()));
}

void ValidateNumberGroup(benchmark::State& state, const TextGroup* group) {
  for (auto _ : state) {
    for (const RangedText& typed : group->Texts) {
      double value;
      bool ok;
      ValidateNumber(typed.Text, value, ok, typed.Min, typed.Max);
      benchmark::DoNotOptimize(value);
      benchmark::DoNotOptimize(ok);
    }
  }
  SetItemsPerIteration(state, static_cast<double>(group->Texts.size()));
}

void FromCharsInRangeGroup(benchmark::State& state, const TextGroup* group) {
  for (auto _ : state) {
    for (const RangedText& typed : group->Texts) {
      double value;
      // The result goes through DoNotOptimize, as in the other loops, so that the compiler cannot
      // drop a conversion nobody reads.
      benchmark::DoNotOptimize(FromCharsInRange(typed.Text, value, typed.Min, typed.Max));
      benchmark::DoNotOptimize(value);
    }
  }
  SetItemsPerIteration(state, static_cast<double>(group->Texts.size()));
}

void ParseRealLong(benchmark::State& state, std::size_t length) {
  // Built before the loop, so that filling a megabyte of zeros is not part of the time.
  const std::string text = PastedText(length);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseReal(text));
  }
  // Bytes are the total over all iterations, from which the library works out a rate. No item
  // count is set, so the ratio table shows time per whole paste.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

void FromCharsLong(benchmark::State& state, std::size_t length) {
  const std::string text = PastedText(length);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FromChars(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

void ValidateNumberLong(benchmark::State& state, std::size_t length) {
  const std::string text = PastedText(length);
  // Looked up outside the loop, so that finding the field is not timed along with the validation.
  const EntryField& pasted = EntryFieldNumbered(1);
  for (auto _ : state) {
    double value;
    bool ok;
    ValidateNumber(text, value, ok, pasted.Min, pasted.Max);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

void FromCharsInRangeLong(benchmark::State& state, std::size_t length) {
  const std::string text = PastedText(length);
  const EntryField& pasted = EntryFieldNumbered(1);
  for (auto _ : state) {
    double value;
    benchmark::DoNotOptimize(FromCharsInRange(text, value, pasted.Min, pasted.Max));
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

void FormatFixedDisplay(benchmark::State& state, const Display* display) {
  for (auto _ : state) {
    for (double value : display->Values) {
      benchmark::DoNotOptimize(FormatFixed(value, display->Width, display->Decimals));
    }
  }
  SetItemsPerIteration(state, static_cast<double>(display->Values.size()));
}

// Only the decimals are passed on: to_chars has no minimum width, so this side does no padding.
void ToCharsDisplay(benchmark::State& state, const Display* display) {
  for (auto _ : state) {
    for (double value : display->Values) {
      benchmark::DoNotOptimize(ToCharsFixed(value, display->Decimals));
    }
  }
  SetItemsPerIteration(state, static_cast<double>(display->Values.size()));
}

// The argument is stored with the benchmark and handed to the routine on each run: a pointer for
// groups and displays, a plain length for pastes. The joined name is a temporary, which is enough
// because the library copies it.
template <typename Routine, typename Argument>
void Register(const std::string& subject, const char* caseName, Routine routine, Argument argument) {
  benchmark::RegisterBenchmark((subject + "/" + caseName).c_str(), routine, argument);
}

void RegisterAll() {
  // The loop variable must stay a reference: &group is then the address of the lasting element,
  // where a copy would be gone before the benchmark runs.
  for (const TextGroup& group : TypedGroups()) {
    Register("ParseReal", group.Name, ParseRealGroup, &group);
    Register("from_chars", group.Name, FromCharsGroup, &group);
    Register("ValidateNumber", group.Name, ValidateNumberGroup, &group);
    Register("from_chars+range", group.Name, FromCharsInRangeGroup, &group);
  }
  for (const LongText& paste : kLongTexts) {
    Register("ParseReal", paste.Name, ParseRealLong, paste.Length);
    Register("from_chars", paste.Name, FromCharsLong, paste.Length);
    Register("ValidateNumber", paste.Name, ValidateNumberLong, paste.Length);
    Register("from_chars+range", paste.Name, FromCharsInRangeLong, paste.Length);
  }
  for (const Display& display : Displays()) {
    Register("FormatFixed", display.Name, FormatFixedDisplay, &display);
    Register("to_chars", display.Name, ToCharsDisplay, &display);
  }
}

}  // namespace
}  // namespace orbisan::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken the library's own flags out of argv, so whatever is left is a
  // mistake on the command line.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  orbisan::bench::RegisterAll();
  // Each pair names the subject first and the baseline second; a ratio above 1 means that the
  // subject is slower.
  orbisan::bench::RatioReporter reporter({{"ParseReal", "from_chars"},
                                          {"ValidateNumber", "from_chars+range"},
                                          {"FormatFixed", "to_chars"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
