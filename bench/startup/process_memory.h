// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>

namespace orbisan::bench {

struct MemoryFigures {
  std::int64_t RssKiB = 0;
  std::int64_t PssKiB = 0;
  // Unique set size: the pages no other process shares.
  std::int64_t UssKiB = 0;
};

MemoryFigures ReadMemory(pid_t pid);

// Returns once the process has used no processor time for a while, so that
// memory is read after the first paint and not in the middle of it; gives up
// at the deadline.
void WaitUntilIdle(pid_t pid, std::chrono::steady_clock::time_point deadline);

}  // namespace orbisan::bench
