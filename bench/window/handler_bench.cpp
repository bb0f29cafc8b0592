// The cost of one entry-field change in the real window, offscreen: the
// handler alone, the whole key event that carries the change (editing, the
// textEdited signal, the guarded handler), and that event with the repaint
// it causes. Pastes of growing length show whether the cost stays linear.
#include "ballistic_state.h"
#include "form1.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace orbisan::bench {
namespace {

// One keystroke that makes the text one character longer and out of range,
// then the Backspace that brings back an accepted text: the two changes a
// user makes when a digit is mistyped and taken back.
struct TypedPair {
  const char* Name;
  FieldBox* TForm1::*Field;
  char Key;
  Qt::Key KeyCode;
};

constexpr TypedPair kTypedPairs[] = {
    {"F coefficient", &TForm1::Edit1, '1', Qt::Key_1},
    // The tensile field also converts to hardness and writes it, the most
    // work any handler does.
    {"tensile strength", &TForm1::Edit5, '0', Qt::Key_0},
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

void TypeAndTakeBack(benchmark::State& state, TForm1* form, const TypedPair* pair, bool repaint) {
  FieldBox* field = form->*pair->Field;
  const QString original = field->text();
  PlaceCursorAtEnd(field);
  BallisticState.FCoefficient = 0;
  BallisticState.TensileStrength = 0;
  for (auto _ : state) {
    QTest::keyClick(field, pair->Key);
    if (repaint) QCoreApplication::processEvents();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (repaint) QCoreApplication::processEvents();
  }
  const double accepted = pair->Field == &TForm1::Edit1 ? BallisticState.FCoefficient : BallisticState.TensileStrength;
  if (field->text() != original || accepted == 0) {
    state.SkipWithError("the typed changes did not reach the handler");
  }
  state.counters["per change"] = benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void HandlerAlone(benchmark::State& state, TForm1* form, const QString& text) {
  form->Edit1->setText(text);
  BallisticState.FCoefficient = 0;
  for (auto _ : state) {
    form->Edit1Change();
  }
  if (BallisticState.FCoefficient == 0) {
    state.SkipWithError("the handler did not accept the text");
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}

void PasteOverAll(benchmark::State& state, TForm1* form, int length, bool repaint) {
  const QString texts[] = {PastedText(length, "52500"), PastedText(length, "47000")};
  FieldBox* field = form->Edit1;
  PlaceCursorAtEnd(field);
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QGuiApplication::clipboard()->setText(texts[next % 2]);
    field->selectAll();
    state.ResumeTiming();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    if (repaint) QCoreApplication::processEvents();
    ++next;
  }
  const double expected = next % 2 == 1 ? 52500 : 47000;
  if (field->text().size() != length || BallisticState.FCoefficient != expected) {
    state.SkipWithError("the paste did not reach the handler whole");
  }
  state.SetBytesProcessed(state.iterations() * length);
}

void RegisterAll(TForm1* form) {
  for (const TypedPair& pair : kTypedPairs) {
    const std::string name = pair.Name;
    benchmark::RegisterBenchmark(("keystroke/" + name + ": change").c_str(), TypeAndTakeBack, form, &pair, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("keystroke/" + name + ": change + repaint").c_str(), TypeAndTakeBack, form, &pair,
                                 true)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("handler alone/typed text", HandlerAlone, form, QStringLiteral("47000"))
      ->Unit(benchmark::kMicrosecond);
  for (const Paste& paste : kPastes) {
    const std::string name = paste.Name;
    benchmark::RegisterBenchmark(("handler alone/" + name + " text").c_str(), HandlerAlone, form,
                                 PastedText(paste.Length, "47000"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("paste/" + name + ": change").c_str(), PasteOverAll, form, paste.Length, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("paste/" + name + ": change + repaint").c_str(), PasteOverAll, form, paste.Length,
                                 true)
        ->Unit(benchmark::kMicrosecond);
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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
