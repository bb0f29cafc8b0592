// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one entry-field change in the real window, offscreen: the
// handler alone, the whole key event that carries the change (editing, the
// textChanged signal, the guarded handler), and that event with the repaint
// it causes. Pastes of growing length show whether the cost stays linear.
#include "ballistic_state.h"
#include "form1.h"
#include "modal_box_catcher.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace orbisan::bench {
namespace {

// A digit that makes the text one character longer and out of range, then
// the Backspace that brings back an accepted text: the two changes a user
// makes when a digit is mistyped and taken back.
struct TypedPair {
  const char* Name;
  FieldBox* TForm1::*Field;
  char Key;
};

constexpr TypedPair kTypedPairs[] = {
    {"F coefficient", &TForm1::Edit1, '1'},
    // The tensile field also converts to hardness and writes it, the most
    // work any handler does.
    {"tensile strength", &TForm1::Edit5, '0'},
};

struct Paste {
  const char* Name;
  int Length;
};

constexpr Paste kPastes[] = {{"1 KB", 1024}, {"64 KB", 64 * 1024}, {"1 MB", 1024 * 1024}};

// Two accepted texts of the same length, so that consecutive pastes always
// change the field. Leading zeros make the whole text count.
QString PastedText(int length, const char* digits) {
  QString text(length - 5, QLatin1Char('0'));
  text += QLatin1String(digits);
  return text;
}

void PlaceCursorAtEnd(FieldBox* field) {
  field->setFocus();
  field->end(false);
}

double ProcessorSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

enum class TimedKey { Digit, Backspace };

// Both keys run in every iteration so that the field returns to where it
// started; only the chosen one is timed. The clock is the steady one: a
// thread's processor-time clock costs microseconds a reading on virtual
// machines, as much as a fifth of what it would measure.
void TypeOneChange(benchmark::State& state, TForm1* form, const TypedPair* pair, TimedKey timed, bool repaint) {
  FieldBox* field = form->*pair->Field;
  const QString original = field->text();
  PlaceCursorAtEnd(field);
  BallisticState.FCoefficient = 0;
  BallisticState.TensileStrength = 0;
  const double processorAtStart = ProcessorSeconds();
  for (auto _ : state) {
    double timedSeconds = 0;
    for (const TimedKey key : {TimedKey::Digit, TimedKey::Backspace}) {
      const auto start = std::chrono::steady_clock::now();
      if (key == TimedKey::Digit) {
        QTest::keyClick(field, pair->Key);
      } else {
        QTest::keyClick(field, Qt::Key_Backspace);
      }
      if (repaint) QCoreApplication::processEvents();
      if (key == timed) timedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetIterationTime(timedSeconds);
  }
  // Processor time, unlike the wall time above, barely moves when other
  // work shares the machine; read cheaply it covers both keys together.
  const double processorSeconds = ProcessorSeconds() - processorAtStart;
  state.counters["CPU us per key"] = processorSeconds * 1e6 / (2.0 * static_cast<double>(state.iterations()));
  const double accepted = pair->Field == &TForm1::Edit1 ? BallisticState.FCoefficient : BallisticState.TensileStrength;
  if (field->text() != original || accepted == 0) {
    state.SkipWithError("the typed changes did not reach the handler");
  }
}

void HandlerAlone(benchmark::State& state, TForm1* form, const QString& text, bool accepted) {
  form->Edit1->setText(text);
  BallisticState.FCoefficient = 0;
  for (auto _ : state) {
    form->Edit1Change();
  }
  const bool reportedRejection = !form->StatusBar1->SectionText(1).isEmpty();
  if ((BallisticState.FCoefficient != 0) != accepted || reportedRejection == accepted) {
    state.SkipWithError("the handler did not treat the text as expected");
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}

// Pastes the two texts in turn over the whole F coefficient, so that every
// paste is a change; only the paste and its repaint are timed. Returns the
// number of pastes.
std::size_t PasteInTurn(benchmark::State& state, TForm1* form, const QString (&texts)[2], bool repaint) {
  FieldBox* field = form->Edit1;
  PlaceCursorAtEnd(field);
  std::size_t pastes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QGuiApplication::clipboard()->setText(texts[pastes % 2]);
    field->selectAll();
    state.ResumeTiming();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    if (repaint) QCoreApplication::processEvents();
    ++pastes;
  }
  return pastes;
}

void PasteOverAll(benchmark::State& state, TForm1* form, int length, bool repaint) {
  const QString texts[] = {PastedText(length, "52500"), PastedText(length, "47000")};
  const double expected = PasteInTurn(state, form, texts, repaint) % 2 == 1 ? 52500 : 47000;
  if (form->Edit1->text().size() != length || BallisticState.FCoefficient != expected) {
    state.SkipWithError("the paste did not reach the handler whole");
  }
  state.SetBytesProcessed(state.iterations() * length);
}

// Texts of the monkey's kinds, pasted with the repaint: from an eighth of a
// megabyte to the whole, linear work grows eightfold and work that grows
// with the square of the length sixty-fourfold.
struct GrowthText {
  const char* Name;
  char16_t Fill;
  char16_t Last;  // alternates with the code after it
};

constexpr GrowthText kGrowthTexts[] = {
    {"zeros", u'0', u'0'},
    // Beyond the double range: every paste reports an overflow in a box.
    {"digits then a letter", u'7', u'x'},
    {"Cyrillic", u'\u0416', u'\u0416'},
};

constexpr int kMegabyte = 1 << 20;

void PasteGrowth(benchmark::State& state, TForm1* form, const GrowthText* kind, int length) {
  QString texts[2];
  for (int i = 0; i < 2; ++i) {
    texts[i] = QString(length - 1, QChar(kind->Fill)) + QChar(static_cast<char16_t>(kind->Last + i));
  }
  orbisan::testing::ModalBoxCatcher boxes;
  const std::size_t pastes = PasteInTurn(state, form, texts, true);
  if (form->Edit1->text() != texts[(pastes - 1) % 2]) {
    state.SkipWithError("the paste did not reach the field whole");
  }
}

void RegisterAll(TForm1* form) {
  for (const TypedPair& pair : kTypedPairs) {
    for (const bool repaint : {false, true}) {
      const std::string suffix = repaint ? " + repaint" : "";
      const std::string name = std::string("keystroke/") + pair.Name;
      benchmark::RegisterBenchmark((name + ": digit, rejected" + suffix).c_str(), TypeOneChange, form, &pair,
                                   TimedKey::Digit, repaint)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((name + ": Backspace, accepted" + suffix).c_str(), TypeOneChange, form, &pair,
                                   TimedKey::Backspace, repaint)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RegisterBenchmark("handler alone/typed text, accepted", HandlerAlone, form, QStringLiteral("47000"), true)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("handler alone/typed text, rejected", HandlerAlone, form, QStringLiteral("470001"),
                               false)
      ->Unit(benchmark::kMicrosecond);
  for (const Paste& paste : kPastes) {
    const std::string name = paste.Name;
    benchmark::RegisterBenchmark(("handler alone/" + name + " text").c_str(), HandlerAlone, form,
                                 PastedText(paste.Length, "47000"), true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("paste/" + name + ": change").c_str(), PasteOverAll, form, paste.Length, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("paste/" + name + ": change + repaint").c_str(), PasteOverAll, form, paste.Length,
                                 true)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const GrowthText& kind : kGrowthTexts) {
    benchmark::RegisterBenchmark((std::string("paste growth 1 MB/") + kind.Name).c_str(), PasteGrowth, form, &kind,
                                 kMegabyte)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("paste growth 128 KB/") + kind.Name).c_str(), PasteGrowth, form, &kind,
                                 kMegabyte / 8)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace orbisan::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  // The figures are defined offscreen: no X server's round trips in them.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  orbisan::InitBallisticState();
  QApplication application(argc, argv);
  // Qt adopts the user's locale for C functions; the report's figures must not.
  std::setlocale(LC_NUMERIC, "C");
  orbisan::TForm1 form;
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) {
    return 1;
  }
  orbisan::bench::RegisterAll(&form);
  orbisan::bench::RatioReporter reporter(
      std::vector<orbisan::bench::SubjectAndBaseline>{{"paste growth 1 MB", "paste growth 128 KB"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
