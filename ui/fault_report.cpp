// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "closing_period.h"
#include "qt_text.h"

namespace orbisan {
namespace {

// A window manager would activate the window under the box again, but none
// may be running: on a bare X server the focus then falls back to the root
// window and the next key reaches nothing. So the program does it itself,
// and only for a window that was active, as a manager would.
void Reactivate(QWidget* window, QWidget* focus) {
  if (window == nullptr) return;
  window->activateWindow();
  if (focus != nullptr && focus->window() == window) focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

QString ApplicationTitle() {
  // Qt fills the name from the executable's file name when nobody sets it.
  return QCoreApplication::applicationName();
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
  const QPointer<QWidget> activeBefore = QApplication::activeWindow();
  const QPointer<QWidget> focusBefore = QApplication::focusWidget();
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), QtText(WithClosingPeriod(message)), QMessageBox::Ok,
                  parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  Reactivate(activeBefore, focusBefore);
}

}  // namespace orbisan
