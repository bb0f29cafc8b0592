// SPDX-License-Identifier: GPL-3.0-or-later
// Memory must not creep while the calculator is used: after 10,000 edits and
// clicks the resident set may be at most 1 MiB above where it stood after the
// first 100, by which time every lazily built cache has been built.
#include "ballistic_state.h"
#include "entry_fields.h"
#include "figure_text.h"
#include "form1.h"

#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace orbisan::bench {
namespace {

// Drives an offscreen form through a repeating cycle of typed keys, clicks and pastes, and
// compares the process's resident memory at two points. Run shows the form, places the cursors,
// then picks the actions from UserActions by index and processes pending events after each. It
// returns 1 when growth passes the limit, the window never becomes active, or either field checked
// at the end holds an unexpected text.
constexpr int kWarmUpActions = 100;
constexpr int kTotalActions = 10000;
constexpr long long kAllowedGrowthKiB = 1024;

// The second field of statm is the resident set in pages, so it is scaled by the page size: with
// 4096-byte pages, 2500 pages give 10000 KiB.
long long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  std::string sizeField;
  std::string residentField;
  statm >> sizeField >> residentField;
  return WholeNumber(residentField).value_or(0) * (sysconf(_SC_PAGESIZE) / 1024);
}

QString InitialText(int field) { return QString::fromLatin1(EntryFieldNumbered(field).InitialText); }

void PasteOver(FieldBox* field, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Every kind of thing a user does in the window, rejected texts included,
// each leaving the window as it found it once the whole cycle has run.
std::vector<std::function<void()>> UserActions(TForm1& form) {
  // The lambdas refer to the form, so it must outlive the list. Order matters: each Backspace
  // removes the character typed just before it, and the last Edit10 paste restores the initial
  // text.
  return {
      [&] { QTest::keyClick(form.Edit1, '1'); },
      [&] { QTest::keyClick(form.Edit1, Qt::Key_Backspace); },
      [&] { QTest::keyClick(form.Edit2, '0'); },
      [&] { QTest::keyClick(form.Edit2, Qt::Key_Backspace); },
      [&] { QTest::keyClick(form.Edit5, '9'); },
      [&] { QTest::keyClick(form.Edit5, Qt::Key_Backspace); },
      [&] { QTest::mouseClick(form.Button1, Qt::LeftButton); },
      [&] { QTest::mouseClick(form.RadioGroup1->Item(1), Qt::LeftButton); },
      [&] { QTest::mouseClick(form.Button2, Qt::LeftButton); },
      [&] { QTest::mouseClick(form.RadioGroup1->Item(0), Qt::LeftButton); },
      [&] { PasteOver(form.Edit10, QStringLiteral("2.5")); },
      [&] { PasteOver(form.Edit10, QStringLiteral("abc")); },
      [&] { PasteOver(form.Edit10, InitialText(10)); },
      [&] { QTest::keyClick(form.Edit6, 'x'); },
      [&] { QTest::keyClick(form.Edit6, Qt::Key_Backspace); },
  };
}

// Typed keys go in at the cursor and Backspace removes what precedes it. Edit10 is left out
// because PasteOver selects its whole text.
void PutCursorsAtEnd(TForm1& form) {
  for (FieldBox* field : {form.Edit1, form.Edit2, form.Edit5, form.Edit6}) {
    field->end(false);
  }
}

int Run(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  InitBallisticState();
  QApplication application(argc, argv);
  TForm1 form;
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) {
    std::fputs("growth_check: the window never became active\n", stderr);
    return 1;
  }
  PutCursorsAtEnd(form);
  const auto actions = UserActions(form);
  long long afterWarmUp = 0;
  for (int done = 0; done < kTotalActions; ++done) {
    actions[static_cast<std::size_t>(done) % actions.size()]();
    QCoreApplication::processEvents();
    // Both readings fall at the same point of the 15-action cycle, since 100 and 10000 each leave
    // a remainder of 10, so a half-finished cycle does not count as growth.
    if (done + 1 == kWarmUpActions) {
      afterWarmUp = ResidentKiB();
    }
  }
  const long long atEnd = ResidentKiB();
  const long long growth = atEnd - afterWarmUp;
  const std::string report = "resident set after " + std::to_string(kWarmUpActions) + " actions: " +
                             std::to_string(afterWarmUp) + " KiB; after " + std::to_string(kTotalActions) + ": " +
                             std::to_string(atEnd) + " KiB; growth " + std::to_string(growth) + " KiB (allowed " +
                             std::to_string(kAllowedGrowthKiB) + ")\n";
  std::fputs(report.c_str(), stdout);
  // The run stops ten actions into a cycle, after Edit1's key pair is complete, so its text must
  // be the initial one again.
  if (form.Edit1->text() != InitialText(1) || form.Edit6->text() != QLatin1String("1517")) {
    std::fputs("growth_check: the actions did not go through the window as intended\n", stderr);
    return 1;
  }
  return growth <= kAllowedGrowthKiB ? 0 : 1;
}

}  // namespace
}  // namespace orbisan::bench

int main(int argc, char** argv) { return orbisan::bench::Run(argc, argv); }
