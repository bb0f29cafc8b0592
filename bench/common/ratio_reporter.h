// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace orbisan::bench {

// The subject benchmark "<Subject>/<case>" is compared with the baseline
// benchmark "<Baseline>/<case>" of the same case.
struct SubjectAndBaseline {
  std::string Subject;
  std::string Baseline;
};

// Prints what the console reporter prints, then, at the end, one table of
// subject / baseline ratios. A ratio is only meaningful when both sides ran
// in the same process on the same machine state, which is why it is computed
// here and not by hand afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  explicit RatioReporter(std::vector<SubjectAndBaseline> pairs);

  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

private:
  struct Figure {
    double NanosecondsPerIteration = 0;
    double ItemsPerIteration = 1;
    bool FromMedian = false;
  };

  void Remember(const Run& run);
  void PrintPair(const SubjectAndBaseline& pair);

  std::vector<SubjectAndBaseline> pairs_;
  std::map<std::string, Figure> figures_;  // by full benchmark name, repetition suffix removed
  std::vector<std::string> order_;
};

// Per-iteration item count that RatioReporter divides by, so that a group of
// texts is reported per text.
inline void SetItemsPerIteration(benchmark::State& state, double items) {
  state.counters["items"] = items;
}

}  // namespace orbisan::bench
