// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A condition that a function's caller must keep, checked in a debug build
// and in the project's own builds, whose presets set ORBISAN_PRECONDITIONS:
// they optimise as a release build does, and so define NDEBUG, which would
// turn assert off. A broken one stops the program with the condition's
// text, rather than letting it go on to a wrong figure. A user's release
// build does not check, and pays nothing.

#include <cstdio>
#include <cstdlib>

namespace orbisan {

#if !defined(NDEBUG) || defined(ORBISAN_PRECONDITIONS)
inline constexpr bool PreconditionsChecked = true;
#else
inline constexpr bool PreconditionsChecked = false;
#endif

[[noreturn]] inline void PreconditionBroken(const char* where, const char* condition) {
  std::fputs(where, stderr);
  std::fputs(": precondition broken: ", stderr);
  std::fputs(condition, stderr);
  std::fputs("\n", stderr);
  std::abort();
}

}  // namespace orbisan

#define ORBISAN_PRECONDITION_TEXT(line) #line
#define ORBISAN_PRECONDITION_LINE(line) ORBISAN_PRECONDITION_TEXT(line)

// ORBISAN_EXPECTS(condition): usable in a constexpr function, which then
// cannot be evaluated at compile time with the condition false.
#define ORBISAN_EXPECTS(condition)                                                                              \
  (!::orbisan::PreconditionsChecked || (condition)                                                            \
       ? void(0)                                                                                                 \
       : ::orbisan::PreconditionBroken(__FILE__ ":" ORBISAN_PRECONDITION_LINE(__LINE__), #condition))
