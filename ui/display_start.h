// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace orbisan {

// Without a display Qt ends the process through abort() after a paragraph
// that suggests reinstalling the program. While the application object is
// being constructed, this holds Qt's messages back. If the construction
// fails, the process ends with exit code 1 after one line that names the
// missing display, where that is all that is wrong, or else after the
// messages that Qt gave, held and fatal, in its own words. Once it succeeds,
// Release() passes the held messages on as if nothing had been held.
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
