// SPDX-License-Identifier: GPL-3.0-or-later
#include "case_link.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "result_formats.h"

namespace orbisan {
namespace {

using Edits = std::vector<std::pair<int, std::string>>;

// What a fresh form must write, as the "StartUp" case checks. The reading tests derive their
// fragments from it.
constexpr const char* StartUpLink =
    "v1&F=47000&mass=15&diameter=3.0&ed=1.0&tensile=115000&angle=0&dispersion=.3&type=distance";

// A form at start-up, as the program makes it.
struct Form {
  // BallisticState is one global that all forms share, so making a second form resets the state
  // the first one worked on. A test that needs the earlier state must copy it first.
  Form() { InitBallisticState(); }
  FormModel Model;
};

// The outcomes are dropped on purpose: some cases type texts that are rejected or fault.
void Type(FormModel& model, const Edits& edits) {
  for (const auto& [field, text] : edits) model.EditEntry(field, text);
}

// The numbers in Typed are the fields' Numbers, not their positions in EntryFields: 7 is the
// angle, though it stands sixth.
struct WrittenCase {
  const char* Name;
  Edits Typed;
  int Item;  // the Type item selected, -1 for none
  const char* Link;
};

class CaseLinkWriteTest : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(CaseLinkWriteTest, CarriesTheAcceptedTextsAndTheType) {
  Form form;
  Type(form.Model, GetParam().Typed);
  if (GetParam().Item >= 0) form.Model.SelectDispersionType(GetParam().Item);
  EXPECT_EQ(CaseLinkOf(form.Model), GetParam().Link);
}

// "DiameterAfterRatio" and "DiameterBackToTheRatiosOwn" are a pair: the first needs "ed-diameter"
// because the e/d was typed under 3.0 and the diameter is now 4. The second passes through 2 but
// ends at the e/d's own 3.3, so the pair is left out again.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaseLinkWriteTest,
    ::testing::Values(
        WrittenCase{"StartUp", {}, -1, StartUpLink},
        WrittenCase{"Mass16Angle60",
                    {{2, "16"}, {7, "60"}},
                    2,
                    "v1&F=47000&mass=16&diameter=3.0&ed=1.0&tensile=115000&angle=60&dispersion=.3&type=mils"},
        // A rejected or faulted text leaves the accepted one in the link, as
        // in the state.
        WrittenCase{"RejectedAndFaulted", {{2, "100"}, {1, "1e400"}}, 1,
                    "v1&F=47000&mass=15&diameter=3.0&ed=1.0&tensile=115000&angle=0&dispersion=.3&type=minutes"},
        // The thickness is the e/d times the diameter of that moment.
        WrittenCase{"DiameterAfterRatio",
                    {{3, "4"}},
                    -1,
                    "v1&F=47000&mass=15&diameter=4&ed=1.0&ed-diameter=3.0&tensile=115000&angle=0&dispersion=.3&"
                    "type=distance"},
        WrittenCase{"RatioAfterDiameter",
                    {{3, "3.3"}, {4, "1.25"}},
                    -1,
                    "v1&F=47000&mass=15&diameter=3.3&ed=1.25&tensile=115000&angle=0&dispersion=.3&type=distance"},
        WrittenCase{"DiameterBackToTheRatiosOwn",
                    {{3, "3.3"}, {4, "1.25"}, {3, "2"}, {3, "3.3"}},
                    -1,
                    "v1&F=47000&mass=15&diameter=3.3&ed=1.25&tensile=115000&angle=0&dispersion=.3&type=distance"},
        // Each byte outside the unreserved characters is encoded; the empty
        // angle, which means 0, stays empty.
        WrittenCase{"Encoded",
                    {{2, "  +15"}, {1, "4.7E+4"}, {7, ""}, {10, "1e-1"}},
                    -1,
                    "v1&F=4.7E%2B4&mass=%20%20%2B15&diameter=3.0&ed=1.0&tensile=115000&angle=&dispersion=1e-1&"
                    "type=distance"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Texts follows the order of EntryFields, whatever the order of the items in Fragment.
struct ReadCase {
  const char* Name;
  std::string Fragment;
  std::vector<std::string> Texts;
  const char* RatioDiameter;  // nullptr: none
  TDispersionType Type;
};

class CaseLinkReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CaseLinkReadTest, GivesTheTextsToType) {
  std::string error;
  const auto link = ReadCaseLink(GetParam().Fragment, error);
  // Must stop the test on failure, since the lines below dereference the link.
  ASSERT_TRUE(link) << error;
  EXPECT_EQ(std::vector<std::string>(link->Texts.begin(), link->Texts.end()), GetParam().Texts);
  if (GetParam().RatioDiameter == nullptr) {
    EXPECT_FALSE(link->RatioDiameter);
  } else {
    EXPECT_EQ(link->RatioDiameter.value_or("(none)"), GetParam().RatioDiameter);
  }
  EXPECT_EQ(link->Type, GetParam().Type);
}

const std::vector<std::string> StartUpTexts{"47000", "15", "3.0", "1.0", "115000", "0", ".3"};

// "AnyOrder" puts the Type first and "ed-diameter" before "ed", which shows that reading depends
// on keys alone. "Decoded" keeps a bare "+" as a plus instead of a blank, and lets through the
// lone byte E9, which is not valid UTF-8: values are bytes.
INSTANTIATE_TEST_SUITE_P(
    Fragments, CaseLinkReadTest,
    ::testing::Values(
        ReadCase{"WithItsHash", std::string("#") + StartUpLink, StartUpTexts, nullptr, dtDistance},
        ReadCase{"WithoutIt", StartUpLink, StartUpTexts, nullptr, dtDistance},
        ReadCase{"AnyOrder",
                 "v1&type=mils&dispersion=.3&angle=0&tensile=115000&ed-diameter=2&ed=1.0&diameter=3.0&mass=15&F=47000",
                 StartUpTexts, "2", dtMils},
        // Either case of hexadecimal digits; a byte a browser leaves as it is
        // stands for itself, "+" too.
        ReadCase{"Decoded",
                 "v1&F=4.7e%2b4&mass=%20+15&diameter=3.0&ed=1.0&tensile=%E9&angle=&dispersion=.3&type=minutes",
                 {"4.7e+4", " +15", "3.0", "1.0", "\xE9", "", ".3"},
                 nullptr,
                 dtMinutes}),
    [](const auto& info) { return std::string(info.param.Name); });

// Error is the whole message, compared word for word, so a change of wording in ReadCaseLink has
// to be made here too.
struct UnreadableCase {
  const char* Name;
  std::string Fragment;
  const char* Error;
};

class CaseLinkUnreadableTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(CaseLinkUnreadableTest, SaysWhyInPlainWords) {
  std::string error;
  EXPECT_FALSE(ReadCaseLink(GetParam().Fragment, error));
  EXPECT_EQ(error, GetParam().Error);
}

// Changes the first occurrence only. The text looked for must be present: otherwise find gives
// npos and replace throws std::out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// A std::string copy of StartUpLink, so that the cases can cut it, search it and append to it.
const std::string Link = StartUpLink;

// Cutting four characters leaves "type=dist", a whole item with an unknown Type, while "CutInAKey"
// leaves "&ten", which has no "=". "UnknownType" appends "&angle=1" so that the Type is not the
// last item and the message does not suggest a cut; the repeated angle is not reached. In
// "HundredKilobytes" the length is refused before any item is looked at.
INSTANTIATE_TEST_SUITE_P(
    Fragments, CaseLinkUnreadableTest,
    ::testing::Values(
        UnreadableCase{"CutInAValue", Link.substr(0, Link.size() - 4),
                       "This link cannot be read: its Type is none of distance, minutes and mils; it may have been "
                       "cut short. Nothing was changed."},
        UnreadableCase{"CutInAKey", Link.substr(0, Link.find("&tensile") + 4),
                       "This link cannot be read: it ends in the middle, as if it had been cut short. Nothing was "
                       "changed."},
        UnreadableCase{"CutAtAnItem", Link.substr(0, Link.find("&angle")),
                       "This link cannot be read: it has no angle, as if it had been cut short. Nothing was changed."},
        UnreadableCase{"CutInAnEscape", "v1&F=47000&mass=%2",
                       "This link cannot be read: it ends in the middle, as if it had been cut short. Nothing was "
                       "changed."},
        UnreadableCase{"NoType", Link.substr(0, Link.find("&type")),
                       "This link cannot be read: it has no Type, as if it had been cut short. Nothing was changed."},
        UnreadableCase{"VersionAlone", "v1",
                       "This link cannot be read: it has no F(e/d,a), as if it had been cut short. Nothing was "
                       "changed."},
        UnreadableCase{"Garbled", Replaced(Link, "mass=15", "mass=1%G5"),
                       "This link cannot be read: part of it is garbled. Nothing was changed."},
        UnreadableCase{"NoEquals", Replaced(Link, "mass=15", "mass15"),
                       "This link cannot be read: part of it is garbled. Nothing was changed."},
        UnreadableCase{"EmptyItem", Replaced(Link, "&mass", "&&mass"),
                       "This link cannot be read: part of it is garbled. Nothing was changed."},
        UnreadableCase{"UnknownKey", Link + "&colour=red",
                       "This link cannot be read: it has \"colour\", which is nothing the calculator knows. Nothing "
                       "was changed."},
        UnreadableCase{"UnknownKeyNotRepeated", Link + "&%3Cb%3E=1",
                       "This link cannot be read: part of it is nothing the calculator knows. Nothing was changed."},
        UnreadableCase{"RepeatedKey", Link + "&mass=16",
                       "This link cannot be read: it gives mass twice. Nothing was changed."},
        UnreadableCase{"RepeatedType", Link + "&type=mils",
                       "This link cannot be read: it gives Type twice. Nothing was changed."},
        UnreadableCase{"RepeatedRatioDiameter", Link + "&ed-diameter=2&ed-diameter=2",
                       "This link cannot be read: it gives the diameter of its e/d twice. Nothing was changed."},
        UnreadableCase{"UnknownType", Replaced(Link, "distance", "furlongs") + "&angle=1",
                       "This link cannot be read: its Type is none of distance, minutes and mils. Nothing was "
                       "changed."},
        UnreadableCase{"NewerVersion", Replaced(Link, "v1", "v2"),
                       "This link was made for another version of the calculator and cannot be read here. Nothing "
                       "was changed."},
        UnreadableCase{"VersionWithALeadingZero", Replaced(Link, "v1", "v01"),
                       "This link was made for another version of the calculator and cannot be read here. Nothing "
                       "was changed."},
        UnreadableCase{"NoVersion", Link.substr(3),
                       "This link cannot be read: it does not begin with the version of its form, such as v1. Nothing "
                       "was changed."},
        UnreadableCase{"Empty", "#",
                       "This link cannot be read: it does not begin with the version of its form, such as v1. Nothing "
                       "was changed."},
        UnreadableCase{"HundredKilobytes", Link + "&" + std::string(100 * 1024, 'x'),
                       "This link is far too long to be a link to a case. Nothing was changed."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CaseLinkTest, TheLongestFragmentReadIsTheLimit) {
  std::string error;
  // Longer than needed, so that the next line can cut it to the exact size.
  const std::string padding = "&mass=" + std::string(MaxCaseLinkLength, '1');
  // "&mass=15" has 8 characters, so its replacement must have the limit less the link's size plus
  // 8. The link has 89 characters, which makes 65536 - 89 + 8 = 65455, and with the other 81 the
  // total is 65536.
  const std::string longest = Replaced(Link, "&mass=15", padding.substr(0, MaxCaseLinkLength - Link.size() + 8));
  ASSERT_EQ(longest.size(), MaxCaseLinkLength);
  // With the "#" this is one character over the limit and still read, because the "#" is taken off
  // before measuring. The enormous mass does not matter, since reading does not judge values.
  EXPECT_TRUE(ReadCaseLink("#" + longest, error)) << error;
  // One character more, without a "#", is the shortest fragment refused for its length.
  EXPECT_FALSE(ReadCaseLink(longest + "1", error));
}

// The Numbers of the fields in the order they were typed, with a field typed twice listed twice.
std::vector<int> FieldsTyped(const CaseLinkOutcome& outcome) {
  std::vector<int> fields;
  for (const TypedEntry& entry : outcome.Entries) fields.push_back(entry.Field);
  return fields;
}

TEST(CaseLinkTest, OpensTheCaseAsTypedAndPressesRunAndCompute) {
  Form form;
  std::string error;
  const auto link = ReadCaseLink(Replaced(Replaced(Link, "mass=15", "mass=16"), "angle=0", "angle=60"), error);
  ASSERT_TRUE(link) << error;
  const CaseLinkOutcome outcome = EnterCaseLink(form.Model, *link);
  // These are field Numbers, hence the gaps. The diameter, 3, comes once because this link carries
  // no "ed-diameter".
  EXPECT_EQ(FieldsTyped(outcome), (std::vector<int>{1, 2, 3, 4, 5, 7, 10}));
  EXPECT_EQ(form.Model.Text(VLimitFormat.Field), "2938");
  EXPECT_EQ(form.Model.Text(ZoneFormat.Field), "0.507");
  // No field was rejected, so the text ends with the results.
  EXPECT_EQ(outcome.Announcement,
            "Case opened from the link: VLimit 2938, Armor 3.00, Std. dev 0.376, 50% Zone 0.507.");
}

// The receiver's thickness is the sender's, whose diameter changed after
// the e/d: 1.25 times 3.3, with the diameter 2 of now.
TEST(CaseLinkTest, EntersTheRatiosDiameterFirst) {
  Form sender;
  Type(sender.Model, {{3, "3.3"}, {4, "1.25"}, {3, "2"}});
  // A copy, because making the receiver below resets the global state.
  const TBallisticState sent = BallisticState;
  const std::string fragment = CaseLinkOf(sender.Model);

  Form receiver;
  std::string error;
  const auto link = ReadCaseLink(fragment, error);
  ASSERT_TRUE(link) << error;
  const CaseLinkOutcome outcome = EnterCaseLink(receiver.Model, *link);
  // The diameter is typed before the e/d and again after it.
  EXPECT_EQ(FieldsTyped(outcome), (std::vector<int>{1, 2, 3, 4, 3, 5, 7, 10}));
  EXPECT_EQ(outcome.Entries[2].Text, "3.3");
  EXPECT_EQ(outcome.Entries[4].Text, "2");
  // Compared exactly, with no tolerance. Had the e/d been entered under the present diameter, the
  // thickness would be 1.25 * 2 = 2.5 instead of 1.25 * 3.3 = 4.125.
  EXPECT_EQ(BallisticState.Thickness, sent.Thickness);
  EXPECT_EQ(BallisticState.Diameter, 2);
  EXPECT_EQ(receiver.Model.Text(ArmorFormat.Field), "4.13");
  // The receiver must also remember which diameter the e/d was typed under, or its own link would
  // lack "ed-diameter" and the case would change when passed on again.
  EXPECT_EQ(CaseLinkOf(receiver.Model), fragment);
}

// A text out of range is silver with its message and the rest is applied;
// a text that faults leaves its field's value as it was, and the rest too.
TEST(CaseLinkTest, ATextThatIsNotAcceptedLeavesTheRestApplied) {
  Form form;
  std::string error;
  // Two different failures: 1e400 is beyond the range of a double and faults, while a mass of 100
  // is a valid number above the field's limit of 99 and is rejected. The angle shows that later
  // entries still go in.
  const auto link = ReadCaseLink(
      Replaced(Replaced(Replaced(Link, "mass=15", "mass=100"), "F=47000", "F=1e400"), "angle=0", "angle=60"), error);
  ASSERT_TRUE(link) << error;
  const CaseLinkOutcome outcome = EnterCaseLink(form.Model, *link);
  EXPECT_EQ(outcome.Entries[0].Outcome.Verdict, EntryVerdict::Fault);
  EXPECT_EQ(outcome.Entries[0].Outcome.Message, "Floating point overflow.");
  EXPECT_EQ(outcome.Entries[1].Outcome.Verdict, EntryVerdict::Rejected);
  // A faulted text stays visible in its field without marking it as rejected, so what the field
  // shows and what the state holds differ: 47000 remains in force.
  EXPECT_EQ(form.Model.Text(1), "1e400");
  EXPECT_FALSE(form.Model.IsRejected(1));
  EXPECT_EQ(form.Model.Text(2), "100");
  EXPECT_EQ(form.Model.RejectionMessage(2), "Error out of range (2-99).");
  // Later fields were accepted after it, as typing them would have been.
  EXPECT_EQ(form.Model.StatusText(), "");
  // The start-up values of F and mass are still there, since neither new text was accepted; only
  // the angle has changed.
  EXPECT_EQ(BallisticState.FCoefficient, 47000);
  EXPECT_EQ(BallisticState.Mass, 15);
  EXPECT_EQ(BallisticState.Obliquity, 60);
  EXPECT_EQ(form.Model.Text(VLimitFormat.Field), "3034");
  // Only the rejected mass is named. The fault of F is found in its entry's outcome, not in the
  // announcement.
  EXPECT_EQ(outcome.Announcement,
            "Case opened from the link: VLimit 3034, Armor 3.00, Std. dev 0.376, 50% Zone 0.507. mass not "
            "accepted: Error out of range (2-99).");
}

// units / 10^decimals, written as people write it.
std::string DecimalText(std::uint64_t units, int decimals) {
  // Enough for any 64-bit number, which has at most 20 digits. to_chars writes no terminating
  // zero, so the string is built from the two ends.
  char digits[24];
  std::string text(digits, std::to_chars(digits, digits + sizeof digits, units).ptr);
  if (decimals == 0) return text;
  // Pads until one digit is left before the point: 5 units with 3 decimals become "0005" and then
  // "0.005".
  if (text.size() <= static_cast<std::size_t>(decimals)) text.insert(0, decimals + 1 - text.size(), '0');
  text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
  return text;
}

// A text for a field as people type them: mostly accepted, else rejected
// or faulting, now and then with a sign or blanks in front.
std::string RandomText(std::mt19937_64& engine, const EntryField& field) {
  // Texts that no range of numbers would produce: empty, blank, beyond a double's range at either
  // end, the link's own separators, and a byte outside ASCII.
  static const char* const Odd[] = {"", " ", "-1", "1e400", "abc", "1&=%", "+", ".", "1e-400", "\xE9"};
  const int decimals = static_cast<int>(engine() % 4);
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // The field's range counted in units of the last decimal, so whole random numbers can be used. A
  // range of 2 to 99 with one decimal gives 20 to 990.
  const auto lowest = static_cast<std::uint64_t>(field.Min * scale);
  const auto highest = static_cast<std::uint64_t>(field.Max * scale);
  // One draw in six gives an odd text, one in six a value above the range, and the other four a
  // value within it.
  switch (engine() % 6) {
    case 0:
      return Odd[engine() % std::size(Odd)];
    case 1:
      // Reaches from one unit above the maximum to three times the maximum: with 990 as highest,
      // 991 to 2970, or 99.1 to 297.0. The maximum must not be zero, or the remainder would be
      // undefined.
      return DecimalText(highest + 1 + engine() % (2 * highest), decimals);
    default: {
      // The added 1 makes the highest value itself possible.
      std::string text = DecimalText(lowest + engine() % (highest - lowest + 1), decimals);
      if (engine() % 8 == 0) text.insert(0, engine() % 2 ? " " : "+");
      return text;
    }
  }
}

// Stricter than ==, which takes 0.0 and -0.0 as equal, and unlike == it also matches a NaN with an
// identical one.
bool SameBits(double one, double other) { return std::memcmp(&one, &other, sizeof one) == 0; }

// For many random sessions of typing, the link's case, opened on a fresh
// form, has the sender's state to the bit (but for the tensile strength,
// which the start leaves at 0 under "115000" and nothing but the hardness
// reads) and shows the sender's results.
TEST(CaseLinkPropertyTest, TheOpenedCaseIsTheSendersCase) {
  constexpr int Sessions = 10000;
  // The seed is fixed, so a failing session comes up again on the next run. The draws use plain
  // remainders rather than the library's distributions, whose results differ between
  // implementations.
  std::mt19937_64 engine(20261219);
  int withRatioDiameter = 0;
  int withRejection = 0;
  for (int i = 0; i < Sessions; ++i) {
    Form sender;
    // From 1 to 12 edits. Fields are drawn with repetition, so a diameter may well be typed again
    // after an e/d.
    const auto edits = engine() % 12 + 1;
    for (std::uint64_t e = 0; e < edits; ++e) {
      const EntryField& field = EntryFields[engine() % EntryFields.size()];
      sender.Model.EditEntry(field.Number, RandomText(engine, field));
    }
    sender.Model.SelectDispersionType(static_cast<int>(engine() % 3));
    // EnterCaseLink ends with Run and Compute, so the sender must do the same before the results
    // can be compared.
    sender.Model.Run();
    sender.Model.Compute();
    // Has to be copied before the receiver is made, which resets the global state.
    const TBallisticState sent = BallisticState;
    const std::string fragment = CaseLinkOf(sender.Model);
    // Adds 1 where the pair is present. A typed value cannot imitate it, because its "=" would be
    // encoded.
    withRatioDiameter += fragment.find("ed-diameter=") != std::string::npos;

    Form receiver;
    std::string error;
    const auto link = ReadCaseLink(fragment, error);
    ASSERT_TRUE(link) << fragment << ": " << error;
    const CaseLinkOutcome outcome = EnterCaseLink(receiver.Model, *link);
    // The link carries accepted texts only, so even a sender with rejected or faulted fields must
    // yield a case that is accepted throughout.
    for (const TypedEntry& entry : outcome.Entries) {
      ASSERT_EQ(entry.Outcome.Verdict, EntryVerdict::Accepted) << fragment;
    }
    // Pointers to members let one loop compare all the doubles. A new double in the state that a
    // link should reproduce has to be added here.
    const double TBallisticState::*kept[] = {&TBallisticState::FCoefficient, &TBallisticState::Mass,
                                             &TBallisticState::Thickness,    &TBallisticState::Diameter,
                                             &TBallisticState::Obliquity,    &TBallisticState::MeanDispersion,
                                             &TBallisticState::Zone50,       &TBallisticState::StdDev};
    for (auto member : kept) ASSERT_TRUE(SameBits(BallisticState.*member, sent.*member)) << fragment;
    ASSERT_EQ(BallisticState.DispersionType, sent.DispersionType);
    for (const ResultFormat& result : ResultFormats) {
      // The sender's last judged tensile text may have emptied "BHN"; the
      // receiver types the accepted one.
      if (result.Field == HardnessFormat.Field && sender.Model.Text(result.Field).empty()) continue;
      ASSERT_EQ(receiver.Model.Text(result.Field), sender.Model.Text(result.Field)) << fragment;
    }
    // Writing the opened case again must give the same fragment, so passing a case on repeatedly
    // does not alter it.
    ASSERT_EQ(CaseLinkOf(receiver.Model), fragment);
    // Counts fields, not sessions: a sender with two rejected fields adds 2.
    for (const EntryField& field : EntryFields) withRejection += sender.Model.IsRejected(field.Number);
  }
  // Both kinds of link, and senders with silver fields, must have come up.
  EXPECT_GT(withRatioDiameter, Sessions / 20);
  // Both counts must exceed 10000 / 20 = 500; otherwise the random texts have become too tame for
  // the comparisons above to prove much.
  EXPECT_GT(withRejection, Sessions / 20);
  std::cout << "[ links ] " << Sessions << " random sessions, " << withRatioDiameter
            << " with the e/d's own diameter, each opened as the sender's case\n";
}

}  // namespace
}  // namespace orbisan
