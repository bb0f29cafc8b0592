// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded monkey at the window: random typing, pastes of random and huge
// texts, cuts, undos, edits through the accessibility interface, radio moves
// and button clicks, with the whole window checked against a model of the
// rules after every event.
//
// The test runs a fixed set of seeds, so that a failure replays as it
// happened. ORBISAN_MONKEY_SEED runs one seed of your choice instead, and
// ORBISAN_MONKEY_EVENTS sets the length of each run.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <deque>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ballistic_state.h"
#include "form1.h"
#include "modal_box_catcher.h"
#include "monkey_texts.h"
#include "window_model.h"

namespace orbisan::monkey {
namespace {

using orbisan::testing::ModalBoxCatcher;
using orbisan::testing::BoxSeen;

// Drives a live TForm1 with random events and, after each one, compares window and global state
// with a WindowModel that was told of the same events. PlayEvent picks and performs an event;
// edits of entry fields reach the model through textChanged, while clicks, radio moves and edits
// of result fields are reported to it directly. OneEvent then gathers the disagreements, and Run
// stops at the first event that has some. The events and the texts draw from one generator, so the
// seed fixes the whole sequence, and an added or removed draw changes what each seed plays.
constexpr std::uint64_t FixedSeeds[] = {1, 20261216, 4242424242};

// An unset, empty or non-numeric variable gives nullopt, so the callers fall back to their
// defaults without a message. "12x" counts as unset, while "0" is a valid number.
std::optional<std::uint64_t> EnvironmentNumber(const char* name) {
  bool ok = false;
  const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? std::optional<std::uint64_t>(value) : std::nullopt;
}

// Runs while the tests are being registered, before main creates the QApplication, so it may use
// nothing that needs an application object.
std::vector<std::uint64_t> SeedsToRun() {
  if (const auto chosen = EnvironmentNumber("ORBISAN_MONKEY_SEED")) return {*chosen};
  return {std::begin(FixedSeeds), std::end(FixedSeeds)};
}

std::uint64_t EventsPerRun() { return EnvironmentNumber("ORBISAN_MONKEY_EVENTS").value_or(10000); }

// A fresh state and window, shown and active, as at start-up.
struct FreshWindow {
  // The state is global and outlives each window, so it is reset before the form is built;
  // otherwise one seed would start from what the previous seed left behind. The wait returns false
  // if the window does not become active in time, and the test checks that before it plays
  // anything.
  FreshWindow() {
    InitBallisticState();
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    active = QTest::qWaitForWindowActive(form.get());
  }
  std::unique_ptr<TForm1> form;
  bool active = false;
};

class WindowMonkey {
public:
  // The model copies the global state as the monkey is built, so the form must be fresh and
  // unedited by then. The connections capture this, so the entry texts must not change once the
  // monkey is gone.
  WindowMonkey(TForm1& form, std::uint64_t seed) : form_(form), random_(seed), texts_(random_) {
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
      // Stops at once, because after a disagreement the model no longer describes the window and
      // later differences would only be echoes of the first. Events are counted from 0.
      if (!failure.empty()) return "after event " + std::to_string(n) + ": " + failure + "\nlast events:\n" + History();
    }
    return {};
  }

  std::string Summary() const {
    return std::to_string(model_.HandlerRuns()) + " entry handler runs (" + std::to_string(model_.Accepted()) +
           " accepted, " + std::to_string(model_.Rejected()) + " rejected, " + std::to_string(closer_.Count()) +
           " overflow boxes), longest paste " + std::to_string(texts_.LongestPaste()) + " units";
  }

private:
  // Gives 0 to bound - 1, so bound must be at least 1. Callers that pick a text position pass
  // length + 1, which keeps an empty field valid and makes the end of the text a possible
  // position.
  int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

  std::string OneEvent() {
    std::array<QString, WindowModel::EntryCount> before;
    for (int i = 0; i < WindowModel::EntryCount; ++i) before[i] = (form_.*WindowModel::Entries()[i].Field)->text();
    edited_.fill(false);
    // The event is noted before the checks, so the last line of a reported history is the event
    // that failed.
    Note(PlayEvent());

    std::string failure;
    for (int i = 0; i < WindowModel::EntryCount; ++i) {
      // The model learns of entry edits only through the signal. A text that changed without one
      // would leave the model stale, so this is reported under its own name.
      if ((form_.*WindowModel::Entries()[i].Field)->text() != before[i] && !edited_[i]) {
        failure += std::string(WindowModel::Entries()[i].Name) + " changed without running its handler\n";
      }
    }
    for (const std::string& difference : model_.Differences(form_, static_cast<int>(closer_.Count())))
      failure += difference + "\n";
    // boxesChecked_ carries over from event to event, so each box is examined once, in the event
    // after which it was first counted.
    for (; boxesChecked_ < closer_.Count(); ++boxesChecked_) failure += BoxProblems(closer_.Boxes()[boxesChecked_]);
    return failure;
  }

  // The only box the monkey can bring up is the overflow report.
  static std::string BoxProblems(const BoxSeen& box) {
    std::string problems;
    if (box.Text != QStringLiteral("Floating point overflow.")) problems += "box text: " + box.Text.toStdString() + "\n";
    if (box.Title != QCoreApplication::applicationName())
      problems += "box caption: " + box.Title.toStdString() + "\n";
    if (!box.HasOk) problems += "box without OK\n";
    return problems;
  }

  std::string PlayEvent() {
    // Of 100 events, 6 click Run, 6 click Compute, 4 click a radio item, 2 move the radio by key,
    // and the other 82 edit a field chosen evenly among the entries and results.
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
    // Result fields have no connection to the model, so it is handed the final text here. Whatever
    // was typed stays expected until the model shows a new value in that field or clears it.
    model_.ResultTyped(result, box->text());
    return what;
  }

  template <typename Expect>
  std::string ClickButton(PushButton* button, Expect expect, const char* name) {
    // One click in three uses the mouse; the others use Space or Return on the focused button.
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
    // Unlike a click on an item, the arrow's target is read back from the group, so this event
    // tests whether the state follows the selection and not where the selection goes.
    QRadioButton* selected = form_.RadioGroup1->Item(form_.RadioGroup1->ItemIndex());
    selected->setFocus();
    const bool down = Below(2) == 0;
    QTest::keyClick(selected, down ? Qt::Key_Down : Qt::Key_Up);
    // Where an arrow leads is the group's own business; the state must follow it.
    model_.RadioMoved(form_.RadioGroup1->ItemIndex());
    return std::string("radio ") + (down ? "down" : "up");
  }

  void SelectSome(QLineEdit* field) {
    const int length = static_cast<int>(field->text().size());
    // Half the time everything is selected, so that the next edit replaces the whole text and a
    // complete number can arrive in one step. Otherwise the cursor is placed or a part is
    // selected. With length 5 and start 3 the selection is 0 to 2 units long, so it may be empty.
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

  std::string EditField(FieldBox* field, const char* name) {
    field->setFocus();
    SelectSome(field);
    // The shares are 40 typed characters, 32 pastes, 8 cuts, 8 undos, 4 redos, 4 assistive edits
    // and 4 single deletions in 100.
    const int kind = Below(100);
    const std::string where = std::string(" in ") + name;
    if (kind < 40) {
      const QChar typed = texts_.AnyTypedChar();
      // The event is built by hand with an unknown key, so that the character travels purely as
      // text. This works for any UTF-16 unit, including NUL and half a surrogate pair, which have
      // no key of their own.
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
      // Reports the length of the clipboard text, not of what the field kept, and quotes at most
      // 24 units because a paste can be a megabyte long.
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
    // The end lies between start and length, both included: with length 5 and start 2 it is 2 to
    // 5. An equal start and end make an empty range, which turns the replacement into an
    // insertion.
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
    // Only the last 12 events are kept, which bounds the report however long the run is.
    if (history_.size() > 12) history_.pop_front();
  }

  std::string History() const {
    std::string text;
    for (const std::string& event : history_) text += "  " + event + "\n";
    return text;
  }

  TForm1& form_;
  // Must stay declared before texts_, which holds a reference to it: members are initialised in
  // the order of their declaration.
  Random random_;
  MonkeyTexts texts_;
  WindowModel model_;
  ModalBoxCatcher closer_;
  qsizetype boxesChecked_ = 0;
  std::array<bool, WindowModel::EntryCount> edited_{};
  std::deque<std::string> history_;
};

class Monkey : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(Monkey, RandomEventsKeepWindowAndStateConsistent) {
  const std::uint64_t seed = GetParam();
  const std::uint64_t events = EventsPerRun();
  const std::string seedText = std::to_string(seed);
  // The seed is printed and flushed before the run, so it is known even if the process crashes or
  // hangs halfway.
  std::cout << "monkey seed " + seedText + " (replay: ORBISAN_MONKEY_SEED=" + seedText + "), " +
                   std::to_string(events) + " events"
            << std::endl;
  FreshWindow window;
  ASSERT_TRUE(window.active);
  // Declared after the window, so it is destroyed first, while the form it refers to still exists.
  WindowMonkey monkey(*window.form, seed);
  QElapsedTimer clock;
  clock.start();
  const std::string failure = monkey.Run(events);
  std::cout << "monkey ran for " + std::to_string(clock.elapsed()) + " ms" << std::endl;
  std::cout << "monkey: " + monkey.Summary() << std::endl;
  if (!failure.empty()) ADD_FAILURE() << "seed " + seedText + ", " + failure;
}

INSTANTIATE_TEST_SUITE_P(Seed, Monkey, ::testing::ValuesIn(SeedsToRun()),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                           // The seed becomes part of the test's name. GoogleTest requires these
                           // names to be unique, so no seed may be listed twice.
                           return std::to_string(info.param);
                         });

}  // namespace
}  // namespace orbisan::monkey

int main(int argc, char* argv[]) {
  // Runs without a display unless the caller chose a platform. Qt reads the variable while
  // QApplication is constructed, so it must be set before that.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
