// SPDX-License-Identifier: GPL-3.0-or-later
// The page's view of the one FormModel: the page draws what these functions
// return and keeps no rules of its own. Each function runs inside the one
// guard below, so that no exception ever unwinds into JavaScript; what would
// escape comes back as a fault for the page's error box, as the window's own
// guard shows it in its box.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ballistic_state.h"
#include "closing_period.h"
#include "form1_design.h"
#include "form_model.h"
#include "page_text.h"

namespace orbisan {
namespace {

using emscripten::val;

std::optional<FormModel> Model;

val Text(const std::string& bytes) { return val(PageText(bytes)); }

val Fault(const std::string& message) {
  val outcome = val::object();
  outcome.set("verdict", val("fault"));
  outcome.set("message", Text(WithClosingPeriod(message)));
  return outcome;
}

template <typename Operation>
val Guarded(Operation&& operation) noexcept {
  try {
    return operation();
  } catch (const std::exception& error) {
    try {
      return Fault(error.what());
    } catch (...) {
      return val::null();
    }
  } catch (...) {
    try {
      return Fault("Unknown error");
    } catch (...) {
      return val::null();
    }
  }
}

FormModel& TheModel() {
  if (!Model) throw std::logic_error("the page has not started");
  return *Model;
}

val Writes(const std::vector<ResultText>& writes) {
  val list = val::array();
  for (const ResultText& write : writes) {
    val one = val::object();
    one.set("field", write.Field);
    one.set("text", Text(write.Text));
    list.call<void>("push", one);
  }
  return list;
}

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return "label";
    case ControlKind::Field:
      return "field";
    case ControlKind::Button:
      return "button";
    case ControlKind::RadioGroup:
      return "radiogroup";
  }
  return "";
}

const char* FontName(FontStyle font) {
  switch (font) {
    case FontStyle::Window:
      return "window";
    case FontStyle::Bold:
      return "bold";
    case FontStyle::BoldBlack:
      return "boldblack";
  }
  return "";
}

val Control(const ControlDesign& design, const FormModel& model) {
  val control = val::object();
  control.set("kind", val(KindName(design.Kind)));
  control.set("number", design.Number);
  const bool field = design.Kind == ControlKind::Field;
  // A field shows what the model holds, which starts as the design's text.
  control.set("text", field ? Text(model.Text(design.Number)) : Text(design.Text));
  control.set("entry", field && FindEntryField(design.Number) != nullptr);
  control.set("left", design.Place.Left);
  control.set("top", design.Place.Top);
  control.set("width", design.Place.Width);
  control.set("height", design.Place.Height);
  control.set("tab", design.TabPosition);
  control.set("font", val(FontName(design.Font)));
  return control;
}

val Design(const FormModel& model) {
  val design = val::object();
  design.set("caption", Text(Form1Window.Caption));
  design.set("clientWidth", Form1Window.ClientWidth);
  design.set("clientHeight", Form1Window.ClientHeight);
  design.set("statusHeight", Form1Window.StatusHeight);
  design.set("statusFirstSectionWidth", Form1Window.StatusFirstSectionWidth);
  val items = val::array();
  for (const char* item : Form1TypeItems) items.call<void>("push", Text(item));
  design.set("typeItems", items);
  design.set("typeIndex", static_cast<int>(model.DispersionType()));
  val controls = val::array();
  for (const ControlDesign& row : Form1Controls) controls.call<void>("push", Control(row, model));
  design.set("controls", controls);
  return design;
}

const char* VerdictName(EntryVerdict verdict) {
  switch (verdict) {
    case EntryVerdict::Accepted:
      return "accepted";
    case EntryVerdict::Rejected:
      return "rejected";
    case EntryVerdict::Fault:
      return "fault";
  }
  return "";
}

// The outcome with what the field and the status line now hold, so that the
// page draws the model's state rather than working it out again.
val Entry(int field, const EntryOutcome& outcome, const FormModel& model) {
  val drawn = val::object();
  drawn.set("verdict", val(VerdictName(outcome.Verdict)));
  drawn.set("message", Text(outcome.Message));
  drawn.set("news", outcome.News);
  drawn.set("writes", Writes(outcome.Writes));
  drawn.set("rejection", Text(model.RejectionMessage(field)));
  drawn.set("status", Text(model.StatusText()));
  return drawn;
}

val Results(const ResultsOutcome& results) {
  val drawn = val::object();
  drawn.set("verdict", val("accepted"));
  drawn.set("writes", Writes(results.Writes));
  drawn.set("announcement", Text(results.Announcement));
  return drawn;
}

val Done() {
  val done = val::object();
  done.set("verdict", val("accepted"));
  return done;
}

// The start-up order of the program: the state gets its values, then the
// form is made, which runs nothing.
val Start() {
  return Guarded([] {
    InitBallisticState();
    Model.emplace();
    return Design(*Model);
  });
}

val EditEntry(int field, const std::u16string& text) {
  return Guarded([&] {
    FormModel& model = TheModel();
    return Entry(field, model.EditEntry(field, SingleByteText(text)), model);
  });
}

val EditResult(int field, const std::u16string& text) {
  return Guarded([&] {
    TheModel().EditResult(field, SingleByteText(text));
    return Done();
  });
}

val Run() {
  return Guarded([] { return Results(TheModel().Run()); });
}

val Compute() {
  return Guarded([] { return Results(TheModel().Compute()); });
}

val SelectDispersionType(int item) {
  return Guarded([&] {
    TheModel().SelectDispersionType(item);
    return Done();
  });
}

}  // namespace
}  // namespace orbisan

EMSCRIPTEN_BINDINGS(orbisan_page) {
  emscripten::function("startForm", &orbisan::Start);
  emscripten::function("editEntry", &orbisan::EditEntry);
  emscripten::function("editResult", &orbisan::EditResult);
  emscripten::function("runLimit", &orbisan::Run);
  emscripten::function("computeDispersion", &orbisan::Compute);
  emscripten::function("selectDispersionType", &orbisan::SelectDispersionType);
}
