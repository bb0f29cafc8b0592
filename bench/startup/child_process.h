// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace orbisan::bench {

// One launched program. The destructor kills it if it is still running, so
// a failed measurement never leaves a window behind on the X server.
class ChildProcess {
public:
  explicit ChildProcess(const std::string& path);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Id() const { return pid_; }
  // The exit code, or nothing if the program has not ended by the deadline
  // or was ended by a signal.
  std::optional<int> WaitForExit(std::chrono::steady_clock::time_point deadline);

private:
  void Kill();

  pid_t pid_ = -1;
  bool reaped_ = false;
};

}  // namespace orbisan::bench
