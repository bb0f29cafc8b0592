// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace orbisan {
namespace {

using namespace std::string_literals;

// Hands the text over in pieces of a fixed size, as a pipe may: a record,
// a line ending, a UTF-8 character or the byte-order mark may be split.
class PiecewiseSource : public ByteSource {
public:
  // A piece of 0 would make the first Read return 0, which is how this source tells that its text
  // has ended, so a test must pass at least 1.
  PiecewiseSource(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}

  // The count is the least of the buffer's room, the piece size and what is left. With a text of
  // 10 bytes, pieces of 7 and a buffer that holds them, the calls give 7, 3 and then 0, and go on
  // giving 0.
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, piece_, text_.size() - position_});
    std::memcpy(buffer, text_.data() + position_, count);
    position_ += count;
    return count;
  }

private:
  std::string text_;
  std::size_t piece_;
  std::size_t position_ = 0;
};

// Every step as one line: "2 [a|b]" for a record on line 2, "3! message"
// for an error on line 3. The first record sets the count of fields, as a
// header does.
std::vector<std::string> Steps(const std::string& text, std::size_t piece) {
  PiecewiseSource source(text, piece);
  CsvReader reader(source);
  std::vector<std::string> steps;
  bool header = true;
  // Errors do not end the loop: only End does, so the steps also show that the reader finds its
  // place again after a bad row.
  for (CsvReader::Step step; (step = reader.Next()) != CsvReader::Step::End;) {
    std::string line = std::to_string(reader.Line());
    if (step == CsvReader::Step::Error) {
      steps.push_back(line + "! " + reader.Message());
      continue;
    }
    line += " [";
    for (std::size_t i = 0; i < reader.FieldCount(); ++i) {
      if (i > 0) line += '|';
      // The text is copied into the line here, before the next call of Next moves the reader on to
      // another record.
      line += reader.Field(i);
    }
    line += "]";
    // A failure should not print a megabyte.
    if (line.size() > 200) line = line.substr(0, 100) + "... " + std::to_string(line.size()) + " bytes";
    steps.push_back(line);
    // The count is set only after the first record was read, so that record can have any number of
    // fields. After "a,b" the count is 2, and a row "1" becomes "2! 1 field where the header has
    // 2".
    if (header) reader.ExpectFields(reader.FieldCount());
    header = false;
  }
  return steps;
}

// Text is a std::string and not a C string because a case may hold a NUL byte, which would end a C
// string early.
struct ReadCase {
  const char* Name;
  std::string Text;
  std::vector<std::string> Steps;
};

// GoogleTest prints a parameter through this operator when a case fails; the name stands in for
// the text, which can be a megabyte long.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.Name; }

class CsvReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReaderTest, ReadsTheSameWhateverPiecesTheInputComesIn) {
  // Pieces of 1 split everything longer than a byte; 2, 3 and 7 put the cuts at other places in a
  // character, a line ending or the byte-order mark. The last size hands a short text over in one
  // go, as far as the reader's buffer takes it. The expected steps are the same for all five.
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{1} << 20}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(Steps(GetParam().Text, piece), GetParam().Steps);
  }
}

// Exactly at the limit, which is already too long: the cases below expect an error for it, quoted
// or not.
const std::string Megabyte(CsvReader::FieldLimit, 'x');
// One byte less is the longest field that is still a record. Steps shortens its line to 100
// characters, which are "2 [" and 97 times x, and then tells the full size: the field and 4 more
// characters for "2 [" and "]".
const std::string JustBelow(CsvReader::FieldLimit - 1, 'x');

// Where a hexadecimal escape is followed by a letter or digit that could belong to it, the literal
// is split in two, as after the byte-order mark, or the compiler would read "\xBFa" as one escape.
// The NUL case needs the s suffix, which keeps the length of the literal; without it the text
// would end at the NUL. Line numbers in the steps count line breaks inside quotes and blank lines,
// so a record's number is not its place among the records.
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvReaderTest,
    ::testing::Values(
        ReadCase{"Plain", "a,b\n1,2\n", {"1 [a|b]", "2 [1|2]"}},
        ReadCase{"CarriageReturnLineFeed", "a,b\r\n1,2\r\n", {"1 [a|b]", "2 [1|2]"}},
        ReadCase{"NoFinalLineBreak", "a,b\n1,2", {"1 [a|b]", "2 [1|2]"}},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF" "a,b\n1,2\n", {"1 [a|b]", "2 [1|2]"}},
        ReadCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}},
        ReadCase{"Empty", "", {}},
        ReadCase{"BlankLinesAreNoRecords", "a\n\n\r\nb\n\n", {"1 [a]", "4 [b]"}},
        ReadCase{"EmptyFields", "a,b,c\n,,\n", {"1 [a|b|c]", "2 [||]"}},
        ReadCase{"QuotedEmptyFieldIsARecord", "a\n\"\"\n", {"1 [a]", "2 []"}},
        ReadCase{"Quoted", "\"a,b\",\"say \"\"hi\"\"\"\n", {"1 [a,b|say \"hi\"]"}},
        ReadCase{"QuotedLineBreaksCountAsLines", "\"x\ny\",z\nq,r\n", {"1 [x\ny|z]", "3 [q|r]"}},
        ReadCase{"QuotedCarriageReturnStays", "\"x\r\ny\",z\r\n", {"1 [x\r\ny|z]"}},
        ReadCase{"LoneCarriageReturnIsText", "a\rb,c\n", {"1 [a\rb|c]"}},
        ReadCase{"QuoteInsideAnUnquotedField", "5\",x\n", {"1 [5\"|x]"}},
        ReadCase{"Utf8", "\xC3\xA9,\xE2\x82\xAC,\xF0\x9F\x98\x80\n", {"1 [\xC3\xA9|\xE2\x82\xAC|\xF0\x9F\x98\x80]"}},
        ReadCase{"FieldCount",
                 "a,b\n1\n1,2,3\n4,5\n",
                 {"1 [a|b]", "2! 1 field where the header has 2", "3! 3 fields where the header has 2", "4 [4|5]"}},
        ReadCase{"FieldCountOfAMultiLineRecordIsWhereItStarts",
                 "a,b\n\"1\n2\"\n3,4\n",
                 {"1 [a|b]", "2! 1 field where the header has 2", "4 [3|4]"}},
        ReadCase{"UnclosedQuote", "a,b\n1,2\n\"x,y\nz\n", {"1 [a|b]", "2 [1|2]", "3! a quoted field starts here and is never closed"}},
        ReadCase{"UnclosedQuoteOutweighsAnEarlierFault", "a\n\"\xFF\n", {"1 [a]", "2! a quoted field starts here and is never closed"}},
        ReadCase{"TextAfterClosingQuote", "\"a\"b,c\nd,e\n", {"1! field 1 has text after its closing quote", "2 [d|e]"}},
        ReadCase{"CarriageReturnAfterClosingQuoteBeforeText", "a,b\n1,\"2\"\rx\n3,4\n",
                 {"1 [a|b]", "2! field 2 has text after its closing quote", "3 [3|4]"}},
        ReadCase{"NulByte", "a\nx\0y\nz\n"s, {"1 [a]", "2! a NUL byte in field 1", "3 [z]"}},
        ReadCase{"InvalidByte", "a,b\n1,\xFF\n2,3\n", {"1 [a|b]", "2! invalid UTF-8 in field 2", "3 [2|3]"}},
        ReadCase{"OverlongForm", "\xC0\xAF\nb\n", {"1! invalid UTF-8 in field 1", "2 [b]"}},
        ReadCase{"Surrogate", "\xED\xA0\x80\nb\n", {"1! invalid UTF-8 in field 1", "2 [b]"}},
        ReadCase{"BeyondU10FFFF", "\xF4\x90\x80\x80\nb\n", {"1! invalid UTF-8 in field 1", "2 [b]"}},
        ReadCase{"CharacterCutByALineBreak", "\xC3\nb\n", {"1! invalid UTF-8 in field 1", "2 [b]"}},
        ReadCase{"CharacterCutByTheEnd", "a\n\xE2\x82", {"1 [a]", "2! invalid UTF-8 in field 1"}},
        ReadCase{"InvalidByteInAQuotedFieldOnALaterLine", "\"a\nb\xFF\",c\nd,e\n",
                 {"2! invalid UTF-8 in field 1", "3 [d|e]"}},
        ReadCase{"FieldOfAMegabyte", "a,b\n1," + Megabyte + "\n2,3\n",
                 {"1 [a|b]", "2! field 2 is a megabyte or longer", "3 [2|3]"}},
        ReadCase{"QuotedFieldOfAMegabyte", "a\n\"" + Megabyte + "\"\nb\n",
                 {"1 [a]", "2! field 1 is a megabyte or longer", "3 [b]"}},
        ReadCase{"FieldJustBelowAMegabyte", "a\n" + JustBelow + "\n",
                 {"1 [a]", "2 [" + JustBelow.substr(0, 97) + "... " + std::to_string(JustBelow.size() + 4) + " bytes"}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

TEST(CsvReaderTest, RowOfTooManyFieldsIsSkipped) {
  // N commas separate N + 1 fields, so this row has just one field more than the limit. It comes
  // first in the text, so the row "a" after it is the one that sets the count of fields.
  const std::string commas(CsvReader::FieldCountLimit, ',');
  EXPECT_EQ(Steps(commas + "\na\n", 1 << 16),
            (std::vector<std::string>{"1! a row of more than 65536 fields", "2 [a]"}));
}

TEST(CsvReaderTest, RowOfManyBytesIsSkipped) {
  std::string row;
  // Each field stays one byte below the limit for a field, so that the row fails for its total
  // size alone. A field and its comma add FieldLimit bytes a turn, and the loop ends at least one
  // such step beyond the limit for a record.
  const std::string field(CsvReader::FieldLimit - 1, 'x');
  while (row.size() < CsvReader::RecordLimit + CsvReader::FieldLimit) row += field + ",";
  EXPECT_EQ(Steps(row + "\na\n", 1 << 16), (std::vector<std::string>{"1! a row of 16 megabytes or more", "2 [a]"}));
}

TEST(CsvReaderTest, TellsWhichFieldsMayNeedQuotesAndWhichAreAscii) {
  // The second field is quoted without need and the third has a quote in its middle; both are
  // expected to answer true, so true means only that the field may need quotes. The fourth is not
  // ASCII yet needs none, which shows that the two answers do not depend on each other. Pieces of
  // 3 bytes make the fields span several reads.
  PiecewiseSource source("plain,\"quoted\",5\",caf\xC3\xA9,\"\xC3\xA9,\"\n", 3);
  CsvReader reader(source);
  ASSERT_EQ(reader.Next(), CsvReader::Step::Record);
  ASSERT_EQ(reader.FieldCount(), 5u);
  const bool quotes[] = {false, true, true, false, true};
  const bool ascii[] = {true, true, true, false, false};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(reader.MayNeedQuotes(i), quotes[i]) << i;
    EXPECT_EQ(reader.IsAscii(i), ascii[i]) << i;
  }
}

class FailingSource : public ByteSource {
public:
  // The first call gives two whole records and the start of a third; the next one fails as a
  // broken device would.
  std::size_t Read(char* buffer, std::size_t size) override {
    if (calls_++ == 0) {
      const std::string first = "a,b\n1,2\n3,";
      std::memcpy(buffer, first.data(), std::min(size, first.size()));
      return std::min(size, first.size());
    }
    throw std::system_error(EIO, std::generic_category());
  }

private:
  int calls_ = 0;
};

TEST(CsvReaderTest, AReadErrorReachesTheCaller) {
  FailingSource source;
  CsvReader reader(source);
  // Both whole records must come out of the first piece: a reader that asked for more input before
  // handing them over would throw here already. Only the third record, cut after "3,", needs the
  // read that fails.
  EXPECT_EQ(reader.Next(), CsvReader::Step::Record);
  EXPECT_EQ(reader.Next(), CsvReader::Step::Record);
  EXPECT_THROW(reader.Next(), std::system_error);
}

}  // namespace
}  // namespace orbisan
