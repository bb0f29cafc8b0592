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
#include "page_json.h"
#include "single_byte_text.h"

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

std::string Done() { return JsonObject().Text("verdict", "accepted").Close(); }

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
  return Guarded([&] { return Results(TheModel().Click(button)); });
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
}
