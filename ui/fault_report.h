// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace orbisan {

// The fault's message as the user reads it: a final "." is added unless the
// text is empty or already ends in "." or a character that sorts before it.
QString WithClosingPeriod(const QString& message);

// Derived from the executable's file name; the program sets no title.
QString ApplicationTitle();

// The one error box: application-modal, critical icon, one OK button, the
// application title as caption. Returns when the user dismisses it, with the
// window that was active before active again and its focus where it was.
void ShowErrorBox(QWidget* parent, const QString& message);

// The boundary between Qt and a handler. Qt cannot unwind through its own
// frames, so every fault that a handler lets escape stops here and is shown
// before the next event is taken; the handler's remaining steps are lost.
template <typename Handler>
void RunGuarded(QWidget* parent, Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(parent, QString::fromLatin1(error.what()));
  } catch (...) {
    ShowErrorBox(parent, QStringLiteral("Unknown error"));
  }
}

}  // namespace orbisan
