// SPDX-License-Identifier: GPL-3.0-or-later
#include "process_memory.h"

#include "figure_text.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orbisan::bench {
namespace {

// Reads a process's memory and processor use from its /proc files, loading a whole file as text
// and then picking fields out of it. ReadMemory adds up lines of smaps_rollup, while WaitUntilIdle
// compares successive tick counts from stat. A file that cannot be opened throws, as happens once
// the process is gone, but a figure that is missing or not a whole number counts as 0.
std::string ProcFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
  if (!file) {
    throw std::runtime_error(std::string("cannot read /proc/<pid>/") + name);
  }
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The kB figure on the line that starts with key ("Pss:"), or 0.
std::int64_t KiBField(std::string_view text, std::string_view key) {
  std::size_t at = 0;
  while (at < text.size()) {
    // The last line may lack a newline; find then returns npos, and min turns that into the end of
    // the text.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    if (line.substr(0, key.size()) == key) {
      line.remove_prefix(key.size());
      // After "Pss:" is cut from "Pss:   1234 kB", first is the 1 and last the blank before kB,
      // leaving "1234".
      const std::size_t first = line.find_first_not_of(' ');
      const std::size_t last = line.find(' ', first);
      return WholeNumber(line.substr(first, last - first)).value_or(0);
    }
    at = end + 1;
  }
  return 0;
}

// User plus system time in clock ticks: fields 14 and 15 of /proc/<pid>/stat,
// counted after the command name, which may itself hold blanks.
long long ProcessorTicks(pid_t pid) {
  const std::string stat = ProcFile(pid, "stat");
  std::string_view rest(stat);
  // Searching from the back finds the bracket that closes the name even if the name contains
  // brackets; 2 skips it and the blank after it.
  rest.remove_prefix(rest.rfind(')') + 2);
  std::vector<std::string_view> fields;
  while (!rest.empty()) {
    const std::size_t blank = std::min(rest.find(' '), rest.size());
    fields.push_back(rest.substr(0, blank));
    rest.remove_prefix(std::min(blank + 1, rest.size()));
  }
  // fields[0] is field 3 (state), so field n is fields[n - 3].
  return WholeNumber(fields.at(11)).value_or(0) + WholeNumber(fields.at(12)).value_or(0);
}

}  // namespace

MemoryFigures ReadMemory(pid_t pid) {
  const std::string rollup = ProcFile(pid, "smaps_rollup");
  MemoryFigures figures;
  figures.RssKiB = KiBField(rollup, "Rss:");
  figures.PssKiB = KiBField(rollup, "Pss:");
  figures.UssKiB = KiBField(rollup, "Private_Clean:") + KiBField(rollup, "Private_Dirty:");
  return figures;
}

void WaitUntilIdle(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  constexpr auto kSample = std::chrono::milliseconds(50);
  constexpr int kQuietSamplesNeeded = 4;
  long long last = ProcessorTicks(pid);
  int quietSamples = 0;
  // Four unchanged samples in a row mean about 200 ms without a tick, and one change starts the
  // count again. The caller is not told whether quiet or the deadline ended the wait.
  while (quietSamples < kQuietSamplesNeeded && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kSample);
    const long long now = ProcessorTicks(pid);
    quietSamples = now == last ? quietSamples + 1 : 0;
    last = now;
  }
}

}  // namespace orbisan::bench
