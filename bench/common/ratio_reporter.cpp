// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratio_reporter.h"

#include "figure_text.h"

#include <ostream>
#include <utility>

namespace orbisan::bench {
namespace {

// Keeps one CPU time per benchmark name while the console output runs on as usual, then divides
// subject by baseline once the runs are over. ReportRuns feeds Remember, which fills figures_ and
// order_; Finalize walks the pairs and has PrintPair look up both sides by name. The table
// therefore holds only what was remembered before Finalize. Figures are stored per iteration in
// nanoseconds and divided by the item count only when printed.
constexpr double kNanosecondsPer[] = {1.0, 1e3, 1e6, 1e9};  // kNanosecond .. kSecond

double Nanoseconds(double value, benchmark::TimeUnit unit) { return value * kNanosecondsPer[unit]; }

// The unit is chosen before rounding: 1500 gives "1.500 us", while 999.96 stays below the limit
// and prints as "1000.0 ns".
std::string TimeText(double nanoseconds) {
  if (nanoseconds >= 1e6) {
    return FixedText(nanoseconds / 1e6, 3) + " ms";
  }
  if (nanoseconds >= 1e3) {
    return FixedText(nanoseconds / 1e3, 3) + " us";
  }
  return FixedText(nanoseconds, 1) + " ns";
}

}  // namespace

RatioReporter::RatioReporter(std::vector<SubjectAndBaseline> pairs)
    : benchmark::ConsoleReporter(OO_Tabular), pairs_(std::move(pairs)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
  benchmark::ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    Remember(run);
  }
}

// With repetitions the median stands for the benchmark; without, the one run.
void RatioReporter::Remember(const Run& run) {
  if (run.error_occurred) {
    return;
  }
  const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
  if (run.run_type == Run::RT_Aggregate && !isMedian) {
    return;
  }
  // run_name leaves out the "_median" ending of an aggregate, so the median lands on the same
  // entry as its repetitions.
  const std::string name = run.run_name.str();
  auto [entry, isNew] = figures_.try_emplace(name);
  if (isNew) {
    order_.push_back(name);
  }
  // Single runs overwrite each other until a median arrives; from then on they are ignored.
  if (entry->second.FromMedian && !isMedian) {
    return;
  }
  const auto items = run.counters.find("items");
  entry->second.NanosecondsPerIteration = Nanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
  entry->second.ItemsPerIteration = items == run.counters.end() ? 1.0 : items->second.value;
  entry->second.FromMedian = isMedian;
}

void RatioReporter::Finalize() {
  GetOutputStream() << "\n" << PaddedRight("subject / baseline (CPU time per text)", 56)
                    << PaddedLeft("subject", 13) << PaddedLeft("baseline", 13) << PaddedLeft("ratio", 8)
                    << "\n";
  for (const SubjectAndBaseline& pair : pairs_) {
    PrintPair(pair);
  }
}

void RatioReporter::PrintPair(const SubjectAndBaseline& pair) {
  const std::string prefix = pair.Subject + "/";
  for (const std::string& name : order_) {
    // The slash in the prefix matters: without it "from_chars" would also match
    // "from_chars+range/...".
    if (name.rfind(prefix, 0) != 0) {
      continue;
    }
    const std::string caseName = name.substr(prefix.size());
    const auto baseline = figures_.find(pair.Baseline + "/" + caseName);
    if (baseline == figures_.end()) {
      continue;
    }
    const Figure& subject = figures_.at(name);
    // Both sides are brought to time per item first: 700 ns for 7 texts is 100 ns, and against a
    // baseline of 50 ns the ratio is 2.00.
    const double subjectTime = subject.NanosecondsPerIteration / subject.ItemsPerIteration;
    const double baselineTime = baseline->second.NanosecondsPerIteration / baseline->second.ItemsPerIteration;
    GetOutputStream() << PaddedRight(pair.Subject + " / " + pair.Baseline + "  " + caseName, 56)
                      << PaddedLeft(TimeText(subjectTime), 13) << PaddedLeft(TimeText(baselineTime), 13)
                      << PaddedLeft(FixedText(subjectTime / baselineTime, 2), 8) << "\n";
  }
}

}  // namespace orbisan::bench
