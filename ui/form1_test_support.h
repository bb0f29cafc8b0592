#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ballistic_state.h"
#include "form1.h"

namespace orbisan::testing {

// A fresh window over a fresh state for every test: the state is the
// process's one global, so nothing may carry over between tests.
class FormTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitBallisticState();
    form_ = std::make_unique<TForm1>(Face());
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  void TearDown() override { form_.reset(); }

  virtual QFont Face() const { return StandInFont(); }
  TForm1& Form() { return *form_; }

  // The user's ways of changing a field, each one change of its text.
  static void SelectAll(QLineEdit* field) { QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); }
  static void PasteOver(QLineEdit* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    SelectAll(field);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  }
  static void Erase(QLineEdit* field) {
    SelectAll(field);
    QTest::keyClick(field, Qt::Key_Delete);
  }
  static void Undo(QLineEdit* field) { QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier); }
  static void Redo(QLineEdit* field) {
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  }

  QString Status() const { return form_->StatusBar1->SectionText(1); }
  static bool IsSilver(const FieldBox* field) { return field->Background() == TForm1::RejectedColour(); }
  static bool IsWindowColour(const FieldBox* field) { return field->Background() == TForm1::WindowColour(); }

private:
  std::unique_ptr<TForm1> form_;
};

// What an application-modal message box showed, caught while it is open and
// then dismissed with its OK button as a user would.
struct TBoxSeen {
  bool Seen = false;
  QString Text;
  QString Title;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QList<QAbstractButton*>::size_type ButtonCount = 0;
  bool HasOk = false;
  Qt::WindowModality Modality = Qt::NonModal;
};

class ModalBoxCatcher {
public:
  ModalBoxCatcher() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Catch(); });
    poll_.start(5);
  }

  const TBoxSeen& Seen() const { return seen_; }

private:
  void Catch() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    poll_.stop();
    seen_.Seen = true;
    seen_.Text = box->text();
    seen_.Title = box->windowTitle();
    seen_.Icon = box->icon();
    seen_.ButtonCount = box->buttons().size();
    seen_.HasOk = box->button(QMessageBox::Ok) != nullptr;
    seen_.Modality = box->windowModality();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      QTest::mouseClick(ok, Qt::LeftButton);
    } else {
      box->reject();
    }
  }

  QTimer poll_;
  TBoxSeen seen_;
};

}  // namespace orbisan::testing
