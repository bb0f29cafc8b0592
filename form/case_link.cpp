// SPDX-License-Identifier: GPL-3.0-or-later
#include "case_link.h"

#include <algorithm>
#include <stdexcept>

namespace orbisan {
namespace {

// Each entry field's key, in the order of EntryFields.
constexpr std::array<std::string_view, EntryFields.size()> FieldKeys{"F",       "mass",  "diameter",  "ed",
                                                                     "tensile", "angle", "dispersion"};
// Kept out of FieldKeys because it stands for no entry field of its own: it is optional, and
// ReadCaseLink stores it in CaseLink::RatioDiameter.
constexpr std::string_view RatioDiameterKey = "ed-diameter";
constexpr std::string_view TypeKey = "type";
// The Type group's items, by index.
constexpr std::array<std::string_view, 3> TypeNames{"distance", "minutes", "mils"};

// One past the last field, so it marks a key that is no entry field and must not be used to index
// Texts or given.
constexpr std::size_t NoField = EntryFields.size();

// Gives a position in EntryFields, which is also the index into FieldKeys and CaseLink::Texts. It
// is not the field's Number, which the model's methods take.
std::size_t FieldIndex(EntryTarget target) {
  for (std::size_t i = 0; i < EntryFields.size(); ++i) {
    if (EntryFields[i].Target == target) return i;
  }
  throw std::logic_error("no entry field stores there");
}

// The ranges are spelled out so that the locale has no say. "&", "=" and "%" fall outside them,
// which keeps an encoded value from being taken for a separator or an escape.
bool Unreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
         byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

void AppendEncoded(std::string& out, std::string_view bytes) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  for (const char byte : bytes) {
    // A plain char may be signed. Without the cast the byte E9 could be negative and index outside
    // Hex; with it, the digits are E and 9.
    const auto code = static_cast<unsigned char>(byte);
    if (Unreserved(code)) {
      out.push_back(byte);
    } else {
      out.push_back('%');
      out.push_back(Hex[code >> 4]);
      out.push_back(Hex[code & 0xF]);
    }
  }
}

// The key is written as it stands, so every key constant must consist of unreserved characters.
void AppendPair(std::string& out, std::string_view key, std::string_view value) {
  out.push_back('&');
  out += key;
  out.push_back('=');
  AppendEncoded(out, value);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Every other byte stands for itself: a browser may leave some unencoded.
std::optional<std::string> Decoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes.push_back(text[i]);
      continue;
    }
    // Both digits must lie inside the text: "%2" has size 2 and fails at i = 0, while "%2B" has
    // size 3 and passes.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%2B" gives 2 * 16 + 11 = 43, the byte "+".
    bytes.push_back(static_cast<char>(high * 16 + low));
    // The loop's own step passes the third character. Output is not decoded again, so "%2541"
    // becomes "%41".
    i += 2;
  }
  return bytes;
}

// "v" and digits, the digits' value; -1 for anything else.
long VersionNumber(std::string_view item) {
  // At most five digits get through, so the number stays within 99999 and cannot overflow.
  if (item.size() < 2 || item.size() > 6 || item[0] != 'v') return -1;
  long number = 0;
  for (const char c : item.substr(1)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string Unreadable(std::string_view why) {
  return "This link cannot be read: " + std::string(why) + ". Nothing was changed.";
}

// A key as the message names it: the field's own label where there is one.
std::string Named(std::string_view key) {
  for (std::size_t i = 0; i < FieldKeys.size(); ++i) {
    if (FieldKeys[i] == key) return EntryFields[i].Label;
  }
  if (key == TypeKey) return "Type";
  if (key == RatioDiameterKey) return "the diameter of its e/d";
  return std::string(key);
}

}  // namespace

std::string CaseLinkOf(const FormModel& model) {
  std::string link(CaseLinkVersion);
  const std::size_t ratio = FieldIndex(EntryTarget::RatioToThickness);
  const int diameter = EntryFieldFor(EntryTarget::Diameter).Number;
  for (std::size_t i = 0; i < EntryFields.size(); ++i) {
    AppendPair(link, FieldKeys[i], model.AcceptedText(EntryFields[i].Number));
    // The texts are compared, not their values: "3" against "3.0" also writes the pair.
    if (i == ratio && model.RatioDiameterText() != model.AcceptedText(diameter)) {
      AppendPair(link, RatioDiameterKey, model.RatioDiameterText());
    }
  }
  // The Type's index must be 0 to 2; at() throws for any other.
  AppendPair(link, TypeKey, TypeNames.at(static_cast<std::size_t>(model.DispersionType())));
  return link;
}

std::optional<CaseLink> ReadCaseLink(std::string_view fragment, std::string& error) {
  // Removed before the length is measured, so the "#" does not count towards the limit.
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  if (fragment.size() > MaxCaseLinkLength) {
    error = "This link is far too long to be a link to a case. Nothing was changed.";
    return std::nullopt;
  }
  // Without an "&", find gives npos, and min turns that into the end of the fragment.
  const std::size_t versionEnd = std::min(fragment.find('&'), fragment.size());
  const long version = VersionNumber(fragment.substr(0, versionEnd));
  if (version < 0) {
    error = Unreadable("it does not begin with the version of its form, such as v1");
    return std::nullopt;
  }
  // The text must match exactly. "v01" has the number 1 and gets past the check above, but is
  // refused here as another version.
  if (fragment.substr(0, versionEnd) != CaseLinkVersion) {
    error = "This link was made for another version of the calculator and cannot be read here. Nothing was changed.";
    return std::nullopt;
  }
  CaseLink link;
  std::array<bool, EntryFields.size()> given{};
  bool typeGiven = false;
  std::size_t at = versionEnd;
  // At the top of each turn, at stands on an "&" or at the end. A trailing "&" therefore still
  // yields one empty item, which fails for want of a "=".
  while (at < fragment.size()) {
    ++at;  // the "&"
    const std::size_t end = std::min(fragment.find('&', at), fragment.size());
    const std::string_view item = fragment.substr(at, end - at);
    // A cut can only damage the final item, so only there do the messages suggest one.
    const bool last = end == fragment.size();
    at = end;
    // The first "=" divides the item; later ones belong to the value.
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) {
      error = Unreadable(last ? "it ends in the middle, as if it had been cut short" : "part of it is garbled");
      return std::nullopt;
    }
    const std::string_view key = item.substr(0, equals);
    const auto value = Decoded(item.substr(equals + 1));
    if (!value) {
      error = Unreadable(last ? "it ends in the middle, as if it had been cut short" : "part of it is garbled");
      return std::nullopt;
    }
    const auto field = std::find(FieldKeys.begin(), FieldKeys.end(), key);
    const bool known = field != FieldKeys.end() || key == RatioDiameterKey || key == TypeKey;
    if (!known) {
      // The key comes from the link, so the message repeats it only when it is short and made of
      // unreserved characters.
      error = key.size() <= 24 && std::all_of(key.begin(), key.end(), [](char c) { return Unreserved(c); })
                  ? Unreadable("it has \"" + std::string(key) + "\", which is nothing the calculator knows")
                  : Unreadable("part of it is nothing the calculator knows");
      return std::nullopt;
    }
    const std::size_t index = field != FieldKeys.end() ? static_cast<std::size_t>(field - FieldKeys.begin()) : NoField;
    // Fields need their own flags because an empty text is a valid value: "angle=" counts as
    // given. For the e/d's diameter the optional itself tells.
    const bool repeated = index != NoField ? given[index] : key == TypeKey ? typeGiven : link.RatioDiameter.has_value();
    if (repeated) {
      error = Unreadable("it gives " + Named(key) + " twice");
      return std::nullopt;
    }
    if (index != NoField) {
      link.Texts[index] = *value;
      given[index] = true;
    } else if (key == RatioDiameterKey) {
      link.RatioDiameter = *value;
    } else {
      const auto type = std::find(TypeNames.begin(), TypeNames.end(), *value);
      if (type == TypeNames.end()) {
        error = Unreadable(last ? "its Type is none of distance, minutes and mils; it may have been cut short"
                                : "its Type is none of distance, minutes and mils");
        return std::nullopt;
      }
      // The position in TypeNames becomes the enumerator, so the order of the names must follow
      // TDispersionType.
      link.Type = static_cast<TDispersionType>(type - TypeNames.begin());
      typeGiven = true;
    }
  }
  // The first missing field in table order is the one named. A missing "ed-diameter" is no error.
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (!given[i]) {
      error = Unreadable("it has no " + Named(FieldKeys[i]) + ", as if it had been cut short");
      return std::nullopt;
    }
  }
  if (!typeGiven) {
    error = Unreadable("it has no Type, as if it had been cut short");
    return std::nullopt;
  }
  return link;
}

CaseLinkOutcome EnterCaseLink(FormModel& model, const CaseLink& link) {
  CaseLinkOutcome outcome;
  auto type = [&](int field, const std::string& text) {
    outcome.Entries.push_back({field, text, model.EditEntry(field, text)});
  };
  const std::size_t diameter = FieldIndex(EntryTarget::Diameter);
  const std::size_t ratio = FieldIndex(EntryTarget::RatioToThickness);
  for (std::size_t i = 0; i < EntryFields.size(); ++i) {
    const int field = EntryFields[i].Number;
    type(field, i == diameter && link.RatioDiameter ? *link.RatioDiameter : link.Texts[i]);
    // The e/d has now taken its thickness from the older diameter, so the present one can go in.
    // This relies on the diameter standing before the e/d in EntryFields.
    if (i == ratio && link.RatioDiameter) type(EntryFields[diameter].Number, link.Texts[diameter]);
  }
  model.SelectDispersionType(link.Type);
  outcome.Run = model.Run();
  outcome.Compute = model.Compute();

  outcome.Announcement =
      "Case opened from the link: " + outcome.Run.Announcement + ", " + outcome.Compute.Announcement + ".";
  // Goes through the fields rather than outcome.Entries, so a diameter typed twice is named at
  // most once, by its final state. A text that faulted does not mark its field as rejected and is
  // not named.
  for (const EntryField& field : EntryFields) {
    if (!model.IsRejected(field.Number)) continue;
    outcome.Announcement += ' ';
    outcome.Announcement += field.Label;
    outcome.Announcement += " not accepted: ";
    outcome.Announcement += model.RejectionMessage(field.Number);
  }
  return outcome;
}

}  // namespace orbisan
