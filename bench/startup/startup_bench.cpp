// SPDX-License-Identifier: GPL-3.0-or-later
// Launches the calculator and the baseline window in turn under the X server
// named by DISPLAY and reports the medians of launch-to-map time and of the
// memory held once the window is idle, with the ratio of the two programs.
#include "child_process.h"
#include "figure_text.h"
#include "process_memory.h"
#include "x_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbisan::bench {
namespace {

// Launches each program many times, one at a time, and reduces the measurements to medians. Run
// parses the options and opens one X session, MeasureInterleaved collects a Launch per program and
// round, and PrintReport prints the table. The position in options.Programs ties these together:
// launches[i] belongs to Programs[i], and the ratio is the first over the second. A single failed
// launch throws up to main and ends the measurement without a report.
struct Program {
  std::string Path;
  std::string Title;
};

struct Options {
  int Runs = 15;
  std::vector<Program> Programs;  // the calculator first when given, the baseline last
  bool Verbose = false;
};

struct Launch {
  double MillisecondsToMap = 0;
  MemoryFigures Memory;
};

constexpr auto kMapTimeout = std::chrono::seconds(20);
constexpr auto kIdleTimeout = std::chrono::seconds(3);
constexpr auto kExitTimeout = std::chrono::seconds(5);

[[noreturn]] void Usage() {
  std::fputs(
      "usage: startup_bench [--runs N] [--program PATH --title TITLE] --baseline PATH "
      "--baseline-title TITLE [--verbose]\n",
      stderr);
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  Program program;
  Program baseline;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--verbose") {
      options.Verbose = true;
      continue;
    }
    // Every flag except --verbose takes a value, so one at the end of the line is an error.
    if (i + 1 >= argc) {
      Usage();
    }
    const std::string value = argv[++i];
    if (flag == "--runs") {
      options.Runs = static_cast<int>(WholeNumber(value).value_or(0));
    } else if (flag == "--program") {
      program.Path = value;
    } else if (flag == "--title") {
      program.Title = value;
    } else if (flag == "--baseline") {
      baseline.Path = value;
    } else if (flag == "--baseline-title") {
      baseline.Title = value;
    } else {
      Usage();
    }
  }
  // A count that is not a whole number has become 0 and is refused here too; Median needs at least
  // one value. The program's path and title must be given together or not at all.
  if (options.Runs < 1 || baseline.Path.empty() || baseline.Title.empty() ||
      program.Path.empty() != program.Title.empty()) {
    Usage();
  }
  if (!program.Path.empty()) {
    options.Programs.push_back(program);
  }
  options.Programs.push_back(baseline);
  return options;
}

Launch MeasureOneLaunch(XSession& x, const Program& program) {
  // Drops events left over from earlier launches, so that an old window cannot be taken for the
  // new one, and does so before the clock starts.
  x.DiscardPendingEvents();
  // Taken before the process is created, so the cost of spawning it counts as start-up time.
  const auto launchedAt = SteadyClock::now();
  ChildProcess child(program.Path);
  const auto mapped = x.WaitForMap(program.Title, launchedAt + kMapTimeout);
  // Throwing here destroys child, which kills a program that is running without the expected
  // window.
  if (!mapped) {
    throw std::runtime_error("no window titled \"" + program.Title + "\" was mapped by " + program.Path);
  }
  Launch launch;
  launch.MillisecondsToMap = std::chrono::duration<double, std::milli>(mapped->MappedAt - launchedAt).count();
  WaitUntilIdle(child.Id(), SteadyClock::now() + kIdleTimeout);
  // Has to come before the close request, since the figures exist only while the process does. If
  // the program never went quiet, they are read anyway after the idle timeout.
  launch.Memory = ReadMemory(child.Id());
  x.RequestClose(mapped->Window);
  const auto exitCode = child.WaitForExit(SteadyClock::now() + kExitTimeout);
  // An empty optional also differs from 0, so a program that hangs or dies from a signal fails
  // here just like one with another exit code.
  if (exitCode != 0) {
    throw std::runtime_error(program.Path + " did not exit with code 0 when its window was closed");
  }
  return launch;
}

// Takes its own copy to sort, and needs at least one value. {3, 1, 2} gives 2; {4, 1, 3, 2} gives
// (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// field is anything callable on a Launch, here the Value function of a Metric.
template <typename Field>
std::vector<double> Column(const std::vector<Launch>& launches, Field field) {
  std::vector<double> column;
  for (const Launch& launch : launches) {
    column.push_back(field(launch));
  }
  return column;
}

void PrintLaunch(const Program& program, int round, const Launch& launch) {
  const std::string line = "run " + std::to_string(round + 1) + "  " + PaddedRight(program.Title, 20) +
                           PaddedLeft(FixedText(launch.MillisecondsToMap, 1), 8) + " ms  PSS " +
                           PaddedLeft(FixedText(launch.Memory.PssKiB / 1024.0, 1), 6) + " MiB  USS " +
                           PaddedLeft(FixedText(launch.Memory.UssKiB / 1024.0, 1), 6) + " MiB\n";
  std::fputs(line.c_str(), stdout);
}

// Rounds alternate which program goes first, so neither always follows the
// other into a warm cache.
std::vector<std::vector<Launch>> MeasureInterleaved(XSession& x, const Options& options) {
  std::vector<std::vector<Launch>> launches(options.Programs.size());
  for (const Program& program : options.Programs) {
    MeasureOneLaunch(x, program);  // warm-up: fonts and libraries into the page cache
  }
  for (int round = 0; round < options.Runs; ++round) {
    for (std::size_t turn = 0; turn < options.Programs.size(); ++turn) {
      // With two programs, round 0 runs 0 then 1, and round 1 runs 1 then 0; with one program the
      // index is 0 in every round.
      const std::size_t which = round % 2 == 0 ? turn : options.Programs.size() - 1 - turn;
      // Stored under which and not turn, so that a program's results stay in its own list when the
      // order is reversed.
      launches[which].push_back(MeasureOneLaunch(x, options.Programs[which]));
      if (options.Verbose) {
        PrintLaunch(options.Programs[which], round, launches[which].back());
      }
    }
  }
  return launches;
}

struct Metric {
  const char* Name;
  int Decimals;
  double (*Value)(const Launch&);
};

// Lambdas without captures convert to plain function pointers, which lets the whole table be
// constexpr. Memory is read in KiB, hence the division by 1024.
constexpr Metric kMetrics[] = {
    {"time to window mapped (ms)", 1, [](const Launch& l) { return l.MillisecondsToMap; }},
    {"PSS once idle (MiB)", 2, [](const Launch& l) { return l.Memory.PssKiB / 1024.0; }},
    {"USS once idle (MiB)", 2, [](const Launch& l) { return l.Memory.UssKiB / 1024.0; }},
    {"RSS once idle (MiB)", 2, [](const Launch& l) { return l.Memory.RssKiB / 1024.0; }},
};

void PrintReport(const Options& options, const std::vector<std::vector<Launch>>& launches) {
  std::string header = "start-up, medians of " + std::to_string(options.Runs) + " interleaved runs\n" +
                       PaddedRight("", 28);
  for (const Program& program : options.Programs) {
    header += PaddedLeft(program.Title, 18);
  }
  // Must use the same test as the rows below, or the heading and the ratio column would not match;
  // both are 10 characters wide.
  header += options.Programs.size() == 2 ? "     ratio\n" : "\n";
  std::fputs(header.c_str(), stdout);
  for (const Metric& metric : kMetrics) {
    std::string line = PaddedRight(metric.Name, 28);
    std::vector<double> medians;
    for (const auto& perProgram : launches) {
      medians.push_back(Median(Column(perProgram, metric.Value)));
      line += PaddedLeft(FixedText(medians.back(), metric.Decimals), 18);
    }
    // The calculator comes first and the baseline last, so 1.500 means that the calculator needs
    // half as much again.
    if (medians.size() == 2) {
      line += PaddedLeft(FixedText(medians[0] / medians[1], 3), 10);
    }
    std::fputs((line + "\n").c_str(), stdout);
  }
}

int Run(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  // The programs must draw through the X server being watched, whatever the
  // calling shell had chosen.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  // The children inherit the environment, so the platform setting above has to be in place before
  // the first launch.
  XSession x;
  // Watching has to start before any program does, or a window could be mapped unnoticed.
  x.WatchTopLevelMaps();
  PrintReport(options, MeasureInterleaved(x, options));
  return 0;
}

}  // namespace
}  // namespace orbisan::bench

int main(int argc, char** argv) {
  // Catching here also makes sure that the stack unwinds, so that ChildProcess's destructor kills
  // a program still running. Failures exit with 1, a wrong command line with 2 through Usage.
  try {
    return orbisan::bench::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fputs((std::string("startup_bench: ") + error.what() + "\n").c_str(), stderr);
    return 1;
  }
}
