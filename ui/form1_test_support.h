// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <memory>
#include <ostream>

#include "ballistic_state.h"
#include "form1.h"
#include "modal_box_catcher.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace orbisan::testing {

using FieldOf = FieldBox* TForm1::*;

// The messages of the fields that the tests reject most.
inline constexpr const char* FMessage = "Error out of range (10000-90000).";
inline constexpr const char* MassMessage = "Error out of range (2-99).";
inline constexpr const char* DiameterMessage = "Error out of range (1-5).";
inline constexpr const char* TensileMessage = "Error out of range (90000-273000).";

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

}  // namespace orbisan::testing
