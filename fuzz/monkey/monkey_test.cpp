// A seeded monkey at the window: random typing, pastes of random and huge
// texts, cuts, undos, edits through the accessibility interface, radio moves
// and button clicks, with the whole window checked against a model of the
// rules after every event.
//
// ORBISAN_MONKEY_SEED replays a run; ORBISAN_MONKEY_EVENTS sets its length.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <ctime>
#include <deque>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "ballistic_state.h"
#include "form1.h"
#include "monkey_texts.h"
#include "window_model.h"

namespace orbisan::monkey {
namespace {

// An unset variable and one that is not a plain decimal number both give the fallback, because the
// conversion then leaves ok false.
std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
  bool ok = false;
  const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? value : fallback;
}

// Each fault box is read while it is open and dismissed with its OK button,
// from inside the box's own event loop.
class BoxCloser {
public:
  BoxCloser() {
    // The lambda holds this, so the closer must stay where it was built; the connection ends with
    // the timer, which is its own member.
    QObject::connect(&poll_, &QTimer::timeout, [this] { CloseOpenBox(); });
  }

  // An interval of zero fires whenever an event loop has nothing else to do, and that includes the
  // nested loop of a modal box. This is how the box gets closed while the call that opened it is
  // still waiting.
  void Arm() { poll_.start(0); }
  void Disarm() { poll_.stop(); }
  int Seen() const { return seen_; }
  const QStringList& Problems() const { return problems_; }

private:
  void CloseOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    // Counted once the box is visible and never reset, so the model is given the total since the
    // start and not the number for one event.
    ++seen_;
    if (box->text() != QStringLiteral("Floating point overflow.")) problems_.append("box text: " + box->text());
    if (box->windowTitle() != QCoreApplication::applicationName()) problems_.append("box caption: " + box->windowTitle());
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (ok == nullptr) {
      problems_.append(QStringLiteral("box without OK"));
      // Without an OK button there is nothing to click, yet the box must still go away or its loop
      // would never return to the test.
      box->reject();
      return;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
  }

  QTimer poll_;
  int seen_ = 0;
  QStringList problems_;
};

// A fresh state and window, shown and active, as at start-up.
struct TFreshWindow {
  TFreshWindow() {
    InitBallisticState();
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    // Key events and focus need an active window, so the tests assert this flag before they play
    // anything.
    active = QTest::qWaitForWindowActive(form.get());
  }
  std::unique_ptr<TForm1> form;
  bool active = false;
};

// Plays random events on the real window and tells the model what each should have done, then
// compares the two. Entry fields report to the model through textChanged; buttons, radio items and
// result fields have no such link here, so the code that plays those events tells the model
// itself.
class Monkey {
public:
  Monkey(TForm1& form, std::uint64_t seed) : form_(form), random_(seed), texts_(random_) {
    // The lambdas hold this, so the monkey must stay in place for as long as the form's entries
    // can change.
    for (int i = 0; i < WindowModel::EntryCount; ++i) {
      // Every change of the text, whoever makes it, is one run of the handler.
      QObject::connect(form_.*WindowModel::Entries()[i].Field, &QLineEdit::textChanged, [this, i](const QString& text) {
        model_.EntryEdited(i, text);
        edited_[i] = true;
      });
    }
  }

  // Runs the events; on the first disagreement returns what went wrong.
  std::string Run(std::uint64_t events) {
    for (std::uint64_t n = 0; n < events; ++n) {
      const std::string failure = OneEvent();
      if (!failure.empty()) return "after event " + std::to_string(n) + ": " + failure + "\nlast events:\n" + History();
    }
    return {};
  }

  std::string Summary() const {
    return std::to_string(model_.HandlerRuns()) + " entry handler runs (" + std::to_string(model_.Accepted()) +
           " accepted, " + std::to_string(model_.Rejected()) + " rejected, " + std::to_string(closer_.Seen()) +
           " overflow boxes), longest paste " + std::to_string(texts_.LongestPaste()) + " units";
  }

private:
  // The bound must be at least 1, which is why callers pass length + 1 for a field that may be
  // empty. The standard leaves the distribution's algorithm open, so a seed replays the same run
  // only with the same standard library.
  int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

  // The order matters: texts are saved and flags cleared before the event, and the closer is armed
  // before it because a box would otherwise hold up PlayEvent. The event is noted before the
  // checks, so the history ends with the one that failed.
  std::string OneEvent() {
    std::array<QString, WindowModel::EntryCount> before;
    for (int i = 0; i < WindowModel::EntryCount; ++i) before[i] = (form_.*WindowModel::Entries()[i].Field)->text();
    edited_.fill(false);
    closer_.Arm();
    Note(PlayEvent());
    closer_.Disarm();

    std::string failure;
    for (int i = 0; i < WindowModel::EntryCount; ++i) {
      // Catches a text that changed with its signals blocked or lost: the lambda from the
      // constructor would have raised the flag.
      if ((form_.*WindowModel::Entries()[i].Field)->text() != before[i] && !edited_[i]) {
        failure += std::string(WindowModel::Entries()[i].Name) + " changed without running its handler\n";
      }
    }
    for (const std::string& difference : model_.Differences(form_, closer_.Seen())) failure += difference + "\n";
    for (const QString& problem : closer_.Problems()) failure += problem.toStdString() + "\n";
    return failure;
  }

  // Of 100 draws, 6 run, 6 compute, 4 click a radio item, 2 move it by key and 82 edit a field,
  // with entries and results equally likely field by field.
  std::string PlayEvent() {
    const int kind = Below(100);
    if (kind < 6) return ClickButton(form_.Button1, [this] { model_.RunClicked(); }, "Run");
    if (kind < 12) return ClickButton(form_.Button2, [this] { model_.ComputeClicked(); }, "Compute");
    if (kind < 16) return ClickRadioItem();
    if (kind < 18) return MoveRadioByKey();
    const int field = Below(WindowModel::EntryCount + WindowModel::ResultCount);
    if (field < WindowModel::EntryCount) {
      return EditField(form_.*WindowModel::Entries()[field].Field, WindowModel::Entries()[field].Name);
    }
    const int result = field - WindowModel::EntryCount;
    FieldBox* box = form_.*WindowModel::Results()[result].Field;
    const std::string what = EditField(box, WindowModel::Results()[result].Name);
    // Read back after the edit, so the model learns what the box really holds, whether or not the
    // edit changed it.
    model_.ResultTyped(result, box->text());
    return what;
  }

  // The expectation runs after the click, so the model takes its step once the window's own
  // handler has finished.
  template <typename Expect>
  std::string ClickButton(PushButton* button, Expect expect, const char* name) {
    const int way = Below(3);
    if (way == 0) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      button->setFocus();
      QTest::keyClick(button, way == 1 ? Qt::Key_Space : Qt::Key_Return);
    }
    expect();
    return std::string("click ") + name + (way == 0 ? " with the mouse" : " from the keyboard");
  }

  std::string ClickRadioItem() {
    const int item = Below(form_.RadioGroup1->ItemCount());
    QTest::mouseClick(form_.RadioGroup1->Item(item), Qt::LeftButton);
    model_.RadioMoved(item);
    return "click radio item " + std::to_string(item);
  }

  std::string MoveRadioByKey() {
    // An arrow key moves on from the item with the focus, so the selected one is focused first.
    QRadioButton* selected = form_.RadioGroup1->Item(form_.RadioGroup1->ItemIndex());
    selected->setFocus();
    const bool down = Below(2) == 0;
    QTest::keyClick(selected, down ? Qt::Key_Down : Qt::Key_Up);
    // Where an arrow leads is the group's own business; the state must follow it.
    model_.RadioMoved(form_.RadioGroup1->ItemIndex());
    return std::string("radio ") + (down ? "down" : "up");
  }

  // Half the draws select everything, a quarter only place the cursor and a quarter select a run.
  // With 5 characters and start 3 the run is 0 to 2 long, so it never passes the end.
  void SelectSome(QLineEdit* field) {
    const int length = static_cast<int>(field->text().size());
    switch (Below(4)) {
      case 0:
      case 1:
        field->selectAll();
        break;
      case 2:
        field->setCursorPosition(Below(length + 1));
        break;
      default: {
        const int start = Below(length + 1);
        field->setSelection(start, Below(length - start + 1));
        break;
      }
    }
  }

  // Shares out of 100: typing 40, paste 32, cut 8, undo 8, redo 4, assistive edits 4, and
  // backspace or delete 4. The model is not told here; the result is a line for the history.
  std::string EditField(FieldBox* field, const char* name) {
    field->setFocus();
    SelectSome(field);
    const int kind = Below(100);
    const std::string where = std::string(" in ") + name;
    if (kind < 40) {
      const QChar typed = texts_.AnyTypedChar();
      // Built by hand so that the event can carry any UTF-16 unit as its text, without a key code
      // that would have to match it.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(typed));
      QApplication::sendEvent(field, &press);
      QApplication::sendEvent(field, &release);
      return "type U+" + QString::number(typed.unicode(), 16).toStdString() + where;
    }
    if (kind < 72) {
      const QString text = texts_.AnyPaste();
      QApplication::clipboard()->setText(text);
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      // Only the first 24 units go into the history, as a paste can be huge.
      return "paste " + std::to_string(text.size()) + " units \"" + text.left(24).toStdString() + "\"" + where;
    }
    if (kind < 80) {
      QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
      return "cut" + where;
    }
    if (kind < 88) {
      QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
      return "undo" + where;
    }
    if (kind < 92) {
      QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      return "redo" + where;
    }
    if (kind < 96) return AssistiveEdit(field) + where;
    const bool back = Below(2) == 0;
    QTest::keyClick(field, back ? Qt::Key_Backspace : Qt::Key_Delete);
    return (back ? "backspace" : "delete") + where;
  }

  // A screen reader's or voice control's edit: Qt applies it with setText.
  std::string AssistiveEdit(FieldBox* field) {
    QAccessibleEditableTextInterface* editor = QAccessible::queryAccessibleInterface(field)->editableTextInterface();
    const int length = static_cast<int>(field->text().size());
    const int start = Below(length + 1);
    // The end lies between start and length, so an empty range comes up too.
    const int end = start + Below(length - start + 1);
    switch (Below(4)) {
      case 0: {
        const QString text = texts_.NumberLike();
        editor->insertText(start, text);
        return "assistive insert \"" + text.left(24).toStdString() + "\"";
      }
      case 1:
        editor->deleteText(start, end);
        return "assistive delete " + std::to_string(start) + ".." + std::to_string(end);
      case 2: {
        const QString text = texts_.NumberLike();
        editor->replaceText(start, end, text);
        return "assistive replace " + std::to_string(start) + ".." + std::to_string(end) + " by \"" +
               text.left(24).toStdString() + "\"";
      }
      default: {
        const QString text = texts_.AnyPaste();
        editor->replaceText(0, length, text);
        return "assistive set contents " + std::to_string(text.size()) + " units \"" + text.left(24).toStdString() +
               "\"";
      }
    }
  }

  void Note(std::string event) {
    history_.push_back(std::move(event));
    // Twelve events are enough for the failure message and keep memory flat however long the run
    // is.
    if (history_.size() > 12) history_.pop_front();
  }

  std::string History() const {
    std::string text;
    for (const std::string& event : history_) text += "  " + event + "\n";
    return text;
  }

  TForm1& form_;
  // Must be declared before texts_, which is built from it. Both draw from this one generator, so
  // a single seed fixes the events and their texts.
  TRandom random_;
  MonkeyTexts texts_;
  WindowModel model_;
  BoxCloser closer_;
  std::array<bool, WindowModel::EntryCount> edited_{};
  std::deque<std::string> history_;
};

TEST(Monkey, RandomEventsKeepWindowAndStateConsistent) {
  const std::uint64_t seed = EnvironmentNumber("ORBISAN_MONKEY_SEED", std::random_device{}());
  const std::uint64_t events = EnvironmentNumber("ORBISAN_MONKEY_EVENTS", 10000);
  const std::string seedText = std::to_string(seed);
  // Printed and flushed before the window exists, so that even a crash leaves the seed needed to
  // replay it.
  std::cout << "monkey seed " + seedText + " (replay: ORBISAN_MONKEY_SEED=" + seedText + "), " +
                   std::to_string(events) + " events"
            << std::endl;
  TFreshWindow window;
  ASSERT_TRUE(window.active);
  Monkey monkey(*window.form, seed);
  QElapsedTimer clock;
  clock.start();
  const std::string failure = monkey.Run(events);
  std::cout << "monkey ran for " + std::to_string(clock.elapsed()) + " ms" << std::endl;
  std::cout << "monkey: " + monkey.Summary() << std::endl;
  if (!failure.empty()) ADD_FAILURE() << "seed " + seedText + ", " + failure;
}

// Processor time, not wall time: other work on the machine must not make
// the growth look worse than it is.
qint64 ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Best of three: the processor time of one paste over the whole text of an
// entry field, its handler and the repaint included.
qint64 PasteNanoseconds(FieldBox* field, const QString& text) {
  qint64 best = std::numeric_limits<qint64>::max();
  for (int round = 0; round < 3; ++round) {
    QApplication::clipboard()->setText(text);
    field->setFocus();
    // Each paste replaces the whole text; otherwise the field would grow from round to round and
    // the rounds would not measure the same work.
    field->selectAll();
    // The clock starts after the clipboard and selection are set, so their cost stays out of the
    // result.
    const qint64 start = ThreadCpuNanoseconds();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Paints at once instead of queuing an update, which would fall outside the measured time.
    field->repaint();
    best = std::min(best, ThreadCpuNanoseconds() - start);
  }
  return best;
}

// Linear work grows eightfold from an eighth of a megabyte to the whole;
// work that grows with the square of the length would grow sixty-fourfold.
TEST(PasteCost, GrowsLinearlyUpToAMegabyte) {
  TFreshWindow window;
  ASSERT_TRUE(window.active);
  BoxCloser closer;
  // Stays armed for the whole test, so a box opened by a paste cannot stall it.
  closer.Arm();
  constexpr int Megabyte = MonkeyTexts::HugeLength;
  const std::array<std::pair<const char*, QString>, 3> kinds{{
      {"zeros", QString(Megabyte, QLatin1Char('0'))},
      {"digits then a letter", QString(Megabyte - 1, QLatin1Char('7')) + QLatin1Char('x')},
      {"Cyrillic", QString(Megabyte, QChar(0x416))},
  }};
  for (const auto& [name, text] : kinds) {
    const qint64 small = PasteNanoseconds(window.form->Edit1, text.left(Megabyte / 8));
    const qint64 whole = PasteNanoseconds(window.form->Edit1, text);
    std::cout << std::string("1 MB paste of ") + name + ": " + std::to_string(whole / 1000000) + " ms processor time (128 KB: " +
                     std::to_string(small / 1000000) + " ms)"
              << std::endl;
    // Allows three times the linear growth, plus 20 ms so that a tiny small time does not decide
    // the result. With small at 2 ms the limit is 68 ms: linear work takes about 16, quadratic
    // about 128.
    EXPECT_LT(whole, 24 * small + 20000000) << name;
  }
  closer.Disarm();
}

}  // namespace
}  // namespace orbisan::monkey

int main(int argc, char* argv[]) {
  // Must come before QApplication, which picks its platform plugin when it is built. A platform
  // already set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  // Built after GoogleTest has taken its own flags out of argv and before any test creates a
  // widget; it lives until all tests have run.
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
