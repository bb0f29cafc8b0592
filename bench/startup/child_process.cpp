// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <thread>

// Starts a program in the caller's environment and tracks through reaped_ whether its exit has
// been collected, by WaitForExit or by Kill. The destructor relies on that flag: a collected pid
// may already belong to another process and must not be signalled.
extern char** environ;

namespace orbisan::bench {

ChildProcess::ChildProcess(const std::string& path) {
  char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
  if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, arguments, environ) != 0) {
    throw std::runtime_error("cannot launch " + path);
  }
}

ChildProcess::~ChildProcess() {
  if (!reaped_) {
    Kill();
  }
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::steady_clock::time_point deadline) {
  while (true) {
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so the deadline is checked
    // between polls.
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      reaped_ = true;
      return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void ChildProcess::Kill() {
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  reaped_ = true;
}

}  // namespace orbisan::bench
