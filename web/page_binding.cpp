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
#include "case_link.h"
#include "closing_period.h"
#include "form1_design.h"
#include "form_model.h"
#include "number_text.h"
#include "page_json.h"
#include "single_byte_text.h"
#include "sweep.h"

namespace orbisan {
namespace {

using emscripten::val;

std::optional<FormModel> Model;

// Every outcome crosses to the page as one JSON text, parsed there in one
// call.
val Parsed(const std::string& json) { return val::global("JSON").call<val>("parse", json); }

std::string Fault(const std::string& message) {
  return JsonObject().Text("verdict", "fault").Text("message", WithClosingPeriod(message)).Close();
}

template <typename Operation>
val Guarded(Operation&& operation) noexcept {
  try {
    return Parsed(operation());
  } catch (const std::exception& error) {
    try {
      return Parsed(Fault(error.what()));
    } catch (...) {
      return val::null();
    }
  } catch (...) {
    try {
      return Parsed(Fault("Unknown error"));
    } catch (...) {
      return val::null();
    }
  }
}

FormModel& TheModel() {
  if (!Model) throw std::logic_error("the page has not started");
  return *Model;
}

std::string Writes(const std::vector<ResultText>& writes) {
  JsonList list;
  for (const ResultText& write : writes) list.Json(JsonObject().Number("field", write.Field).Text("text", write.Text).Close());
  return list.Close();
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

std::string Control(const ControlDesign& design, const FormModel& model) {
  const bool field = design.Kind == ControlKind::Field;
  return JsonObject()
      .Text("kind", KindName(design.Kind))
      .Number("number", design.Number)
      // A field shows what the model holds, which starts as the design's text.
      .Text("text", field ? model.Text(design.Number) : std::string(design.Text))
      .Flag("entry", field && FindEntryField(design.Number) != nullptr)
      .Number("left", design.Place.Left)
      .Number("top", design.Place.Top)
      .Number("width", design.Place.Width)
      .Number("height", design.Place.Height)
      .Number("tab", design.TabPosition)
      .Text("font", FontName(design.Font))
      .Close();
}

std::string Design(const FormModel& model) {
  JsonList items;
  for (const char* item : Form1TypeItems) items.Text(item);
  JsonList controls;
  for (const ControlDesign& row : Form1Controls) controls.Json(Control(row, model));
  return JsonObject()
      .Text("caption", Form1Window.Caption)
      .Number("clientWidth", Form1Window.ClientWidth)
      .Number("clientHeight", Form1Window.ClientHeight)
      .Number("statusHeight", Form1Window.StatusHeight)
      .Number("statusFirstSectionWidth", Form1Window.StatusFirstSectionWidth)
      .Number("fontPixels", Form1Window.FontPixels)
      .Json("rejectedColour", JsonObject()
                                  .Number("red", RejectedFieldColour.Red)
                                  .Number("green", RejectedFieldColour.Green)
                                  .Number("blue", RejectedFieldColour.Blue)
                                  .Close())
      .Number("firstFocus", FirstFocus().Number)
      .Json("typeItems", items.Close())
      .Number("typeIndex", static_cast<int>(model.DispersionType()))
      .Json("controls", controls.Close())
      .Close();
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
std::string Entry(int field, const EntryOutcome& outcome, const FormModel& model) {
  return JsonObject()
      .Text("verdict", VerdictName(outcome.Verdict))
      .Text("message", outcome.Message)
      .Flag("news", outcome.News)
      .Text("announcement", outcome.News ? NamedRejection(field, outcome.Message) : std::string())
      .Json("writes", Writes(outcome.Writes))
      .Text("rejection", model.RejectionMessage(field))
      .Text("status", model.StatusText())
      .Close();
}

std::string Results(const ResultsOutcome& results) {
  return JsonObject()
      .Text("verdict", "accepted")
      .Json("writes", Writes(results.Writes))
      .Text("announcement", results.Announcement)
      .Close();
}

// A button's results with the name of its calculation, so that what follows
// one (the sweeps follow the limit velocity) needs no button number.
std::string ButtonResults(int button, const ResultsOutcome& results) {
  const bool limit = CalculationOf(button) == Calculation::LimitVelocity;
  return JsonObject()
      .Text("verdict", "accepted")
      .Text("calculation", limit ? "limit velocity" : "dispersion")
      .Json("writes", Writes(results.Writes))
      .Text("announcement", results.Announcement)
      .Close();
}

std::string Done() { return JsonObject().Text("verdict", "accepted").Close(); }

// A sweep's points as lists of four texts: the input, VLimit, Armor and the
// gap's reason, the way the table shows them; the case of the moment with
// where a chart puts it.
std::string SweepJson(const FormModel& model, SweepQuantity quantity) {
  const EntryField& field = SweptField(quantity);
  JsonList points;
  for (const SweepPoint& point : Sweep(BallisticState, quantity)) {
    points.Json(JsonList().Text(point.Input).Text(point.VLimit).Text(point.Armor).Text(point.Gap).Close());
  }
  const SweepCase place = CaseOnSweep(BallisticState, quantity);
  std::string at = FormatFixed(place.At, 1, 6);
  at.erase(0, at.find_first_not_of(' '));
  return JsonObject()
      .Text("quantity", quantity == SweepQuantity::Angle ? "angle" : "ratio")
      .Text("label", field.Label)
      .Text("unit", quantity == SweepQuantity::Angle ? "degrees" : "")
      .Text("held", HeldInputs(model, BallisticState, quantity))
      .Json("case", JsonObject()
                        .Json("at", at)
                        .Text("atText", place.AtText)
                        .Flag("inRange", place.InRange)
                        .Text("vlimit", place.VLimit)
                        .Text("armor", place.Armor)
                        .Close())
      .Json("points", points.Close())
      .Close();
}

std::string Sweeps(const FormModel& model) {
  return JsonObject()
      .Text("verdict", "accepted")
      .Json("sweeps", JsonList()
                          .Json(SweepJson(model, SweepQuantity::Angle))
                          .Json(SweepJson(model, SweepQuantity::Ratio))
                          .Close())
      .Close();
}

// Each text the link typed with its outcome, drawn in turn as typing draws
// it; the fields' marks and the status line as they stand at the end.
std::string OpenedLink(const CaseLinkOutcome& opened, const FormModel& model) {
  JsonList entries;
  for (const TypedEntry& entry : opened.Entries) {
    entries.Json(JsonObject()
                     .Number("field", entry.Field)
                     .Text("text", entry.Text)
                     .Json("outcome", Entry(entry.Field, entry.Outcome, model))
                     .Close());
  }
  return JsonObject()
      .Text("verdict", "accepted")
      .Json("entries", entries.Close())
      .Number("typeIndex", static_cast<int>(model.DispersionType()))
      .Json("run", Results(opened.Run))
      .Json("compute", Results(opened.Compute))
      .Text("announcement", opened.Announcement)
      .Close();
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

val Click(int button) {
  return Guarded([&] { return ButtonResults(button, TheModel().Click(button)); });
}

// The sweeps of the state of now, which the page asks for right after Run.
val SweepLimit() {
  return Guarded([] { return Sweeps(TheModel()); });
}

val LinkOfCase() {
  return Guarded([] { return JsonObject().Text("verdict", "accepted").Text("link", CaseLinkOf(TheModel())).Close(); });
}

// A link that cannot be read changes nothing; its outcome says why.
val OpenCaseLink(const std::u16string& fragment) {
  return Guarded([&] {
    std::string error;
    const auto link = ReadCaseLink(SingleByteText(fragment), error);
    if (!link) return JsonObject().Text("verdict", "unreadable").Text("message", error).Close();
    FormModel& model = TheModel();
    return OpenedLink(EnterCaseLink(model, *link), model);
  });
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
  emscripten::function("clickButton", &orbisan::Click);
  emscripten::function("selectDispersionType", &orbisan::SelectDispersionType);
  emscripten::function("sweepLimit", &orbisan::SweepLimit);
  emscripten::function("caseLink", &orbisan::LinkOfCase);
  emscripten::function("openCaseLink", &orbisan::OpenCaseLink);
}
