// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <string>

class QWidget;

namespace orbisan {

// Derived from the executable's file name; the program sets no title.
QString ApplicationTitle();

// The one error box: application-modal, critical icon, one OK button, the
// application title as caption, and the message, single-byte text as the
// form's, with its closing period. Returns when the user dismisses it, with
// the window that was active before active again and its focus where it was.
void ShowErrorBox(QWidget* parent, const std::string& message);

// The boundary between Qt and a handler. Qt cannot unwind through its own
// frames, so every fault that a handler lets escape stops here and is shown
// before the next event is taken; the handler's remaining steps are lost.
template <typename Handler>
void RunGuarded(QWidget* parent, Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(parent, error.what());
  } catch (...) {
    ShowErrorBox(parent, "Unknown error");
  }
}

}  // namespace orbisan
