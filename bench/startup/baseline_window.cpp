// SPDX-License-Identifier: GPL-3.0-or-later
// The floor that the calculator's start-up is measured against: a window
// with the calculator's controls, built from the calculator's own design rows
// by plain Qt, and no logic at all. Anything the real program costs beyond
// this is its own.
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <limits>

#include "form1_design.h"

namespace {

using orbisan::ControlDesign;
using orbisan::ControlKind;
using orbisan::FontStyle;

// Positions are relative to the parent widget. Every font style other than Window becomes a bold
// version of the font the widget already has, so family and size stay as Qt chose them.
void Put(QWidget& widget, const ControlDesign& design) {
  widget.setGeometry(design.Place.Left, design.Place.Top, design.Place.Width, design.Place.Height);
  if (design.Font != FontStyle::Window) {
    QFont bold = widget.font();
    bold.setBold(true);
    widget.setFont(bold);
  }
}

// The constructor creates the client area, adds one widget per design row, then the status bar,
// and last places the window. Every widget gets a parent, so Qt deletes them all along with the
// window and the raw pointers need no cleanup.
class BaselineWindow : public QMainWindow {
public:
  BaselineWindow() {
    setWindowTitle(QStringLiteral("Orbisan baseline"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    for (const ControlDesign& design : orbisan::Form1Controls) Put(AddControl(*client, design), design);
    AddStatusSections();
    move(orbisan::Form1Window.Left, orbisan::Form1Window.Top);
    resize(orbisan::Form1Window.ClientWidth, orbisan::Form1Window.ClientHeight);
  }

private:
  static QWidget& AddControl(QWidget& client, const ControlDesign& design) {
    const QString text = QString::fromLatin1(design.Text);
    // With no default label, the compiler can warn when a new ControlKind has no case here.
    switch (design.Kind) {
      case ControlKind::Label:
        return *new QLabel(text, &client);
      case ControlKind::Field: {
        auto* edit = new QLineEdit(text, &client);
        // Lifts QLineEdit's default limit of 32767 characters.
        edit->setMaxLength(std::numeric_limits<int>::max());
        return *edit;
      }
      case ControlKind::Button:
        return *new QPushButton(text, &client);
      case ControlKind::RadioGroup:
        return AddRadioGroup(client, text);
    }
    return client;
  }

  static QWidget& AddRadioGroup(QWidget& client, const QString& caption) {
    auto* box = new QGroupBox(caption, &client);
    auto* column = new QVBoxLayout(box);
    // The group draws nothing; it only ties the buttons into one exclusive choice, and the box
    // owns it.
    auto* group = new QButtonGroup(box);
    for (const char* item : orbisan::Form1TypeItems) {
      auto* button = new QRadioButton(QString::fromLatin1(item), box);
      column->addWidget(button);
      group->addButton(button);
    }
    // Needs at least one entry in Form1TypeItems, since front() on an empty list is undefined.
    group->buttons().front()->setChecked(true);
    return *box;
  }

  void AddStatusSections() {
    auto* first = new QLabel(this);
    first->setFixedWidth(orbisan::Form1Window.StatusFirstSectionWidth);
    statusBar()->addWidget(first);
    // The stretch of 1 gives this section all the width that the fixed first one leaves.
    statusBar()->addWidget(new QLabel(this), 1);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  BaselineWindow window;
  window.show();
  // Returns 0 after the only window is closed, the exit code that the launch measurement insists
  // on.
  return QApplication::exec();
}
