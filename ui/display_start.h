// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace orbisan {

// Without a display Qt ends the process through abort() after a paragraph
// that suggests reinstalling the program. While the application object is
// being constructed, this holds Qt's messages back: if the construction
// fails, the user reads one line that names what is missing and the process
// ends with exit code 1; once it succeeds, Release() passes the held
// messages on as if nothing had been held.
class DisplayStartGuard {
public:
  DisplayStartGuard();
  ~DisplayStartGuard();
  DisplayStartGuard(const DisplayStartGuard&) = delete;
  DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;

  void Release();

private:
  QtMessageHandler previous_;
  bool released_ = false;
};

}  // namespace orbisan
