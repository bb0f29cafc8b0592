// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace orbisan::testing {

// What an application-modal message box showed while it was open.
struct BoxSeen {
  bool Seen = false;
  QString Text;
  QString Title;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QList<QAbstractButton*>::size_type ButtonCount = 0;
  bool HasOk = false;
  Qt::WindowModality Modality = Qt::NonModal;
};

// For as long as it lives, dismisses every application-modal message box with
// its OK button, as a user would, and keeps what each one showed. A box runs
// its own event loop, in which the catcher's timer finds it.
class ModalBoxCatcher {
public:
  ModalBoxCatcher() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Catch(); });
    poll_.start(5);
  }

  // The first box, or Seen == false if none was shown.
  BoxSeen Seen() const { return boxes_.isEmpty() ? BoxSeen{} : boxes_.first(); }
  const QList<BoxSeen>& Boxes() const { return boxes_; }
  qsizetype Count() const { return boxes_.size(); }

private:
  void Catch() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    BoxSeen seen;
    seen.Seen = true;
    seen.Text = box->text();
    seen.Title = box->windowTitle();
    seen.Icon = box->icon();
    seen.ButtonCount = box->buttons().size();
    seen.HasOk = box->button(QMessageBox::Ok) != nullptr;
    seen.Modality = box->windowModality();
    boxes_.append(seen);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      QTest::mouseClick(ok, Qt::LeftButton);
    } else {
      box->reject();
    }
  }

  QTimer poll_;
  QList<BoxSeen> boxes_;
};

}  // namespace orbisan::testing
