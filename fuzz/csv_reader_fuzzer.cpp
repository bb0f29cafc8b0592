// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes: the size of the pieces the input arrives in, then the input. The
// CSV reader must read the same records and errors whatever the pieces,
// keep its limits, count lines as the input has them, and every record it
// gives must come back the same after orbisan-table's writer has written it.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "csv_output.h"
#include "csv_reader.h"
#include "property_check.h"

namespace {

using orbisan::CsvOutput;
using orbisan::CsvReader;
using orbisan::fuzz::Require;

class PiecewiseSource : public orbisan::ByteSource {
public:
  PiecewiseSource(std::string_view text, std::size_t piece) : text_(text), piece_(piece) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, piece_, text_.size() - position_});
    std::memcpy(buffer, text_.data() + position_, count);
    position_ += count;
    return count;
  }

private:
  std::string_view text_;
  std::size_t piece_;
  std::size_t position_ = 0;
};

struct Step {
  CsvReader::Step Kind;
  std::uint64_t Line;
  std::vector<std::string> Fields;  // of a record; the message of an error
  std::vector<bool> MayNeedQuotes;
  std::vector<bool> Ascii;

  bool operator==(const Step& other) const {
    return Kind == other.Kind && Line == other.Line && Fields == other.Fields && MayNeedQuotes == other.MayNeedQuotes &&
           Ascii == other.Ascii;
  }
};

// As orbisan-table reads a file: the first record is the header.
std::vector<Step> ReadAll(std::string_view text, std::size_t piece) {
  PiecewiseSource source(text, piece);
  CsvReader reader(source);
  std::vector<Step> steps;
  bool header = true;
  for (CsvReader::Step kind; (kind = reader.Next()) != CsvReader::Step::End;) {
    Step step{kind, reader.Line(), {}, {}, {}};
    if (kind == CsvReader::Step::Error) {
      step.Fields.push_back(reader.Message());
    } else {
      for (std::size_t i = 0; i < reader.FieldCount(); ++i) {
        step.Fields.emplace_back(reader.Field(i));
        step.MayNeedQuotes.push_back(reader.MayNeedQuotes(i));
        step.Ascii.push_back(reader.IsAscii(i));
      }
      if (header) reader.ExpectFields(reader.FieldCount());
      header = false;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

// The record written by CsvOutput between two more fields, as orbisan-table
// writes its results after a row (a record of one empty field alone would
// be a blank line, and a first field that starts with U+FEFF a byte-order
// mark), and read again.
std::vector<std::string> RoundTrip(const std::vector<std::string>& fields) {
  const int descriptor = memfd_create("csv", 0);
  Require(descriptor >= 0, "a memory file for the writer", "");
  {
    CsvOutput output(descriptor);
    output.Field("start");
    for (const std::string& field : fields) output.Field(field);
    output.Field("end");
    output.EndRow();
    output.Flush();
  }
  const off_t size = lseek(descriptor, 0, SEEK_END);
  std::string written(static_cast<std::size_t>(size), '\0');
  Require(pread(descriptor, written.data(), written.size(), 0) == size, "the written record read back", "");
  close(descriptor);
  PiecewiseSource source(written, written.size() + 1);
  CsvReader reader(source);
  std::vector<std::string> read;
  if (reader.Next() != CsvReader::Step::Record) return {"(no record)"};
  const std::size_t count = reader.FieldCount();
  if (count < 2 || reader.Field(0) != "start" || reader.Field(count - 1) != "end") return {"(other fields)"};
  for (std::size_t i = 1; i + 1 < count; ++i) read.emplace_back(reader.Field(i));
  if (reader.Next() != CsvReader::Step::End) return {"(more)"};
  return read;
}

void CheckReader(std::string_view text, std::size_t piece) {
  const std::vector<Step> whole = ReadAll(text, text.size() + 1);
  Require(ReadAll(text, piece) == whole, "the same records and errors whatever pieces the input comes in", text);

  const auto lines = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  std::uint64_t lastRecordLine = 0;
  std::size_t header = 0;
  for (const Step& step : whole) {
    Require(step.Line >= 1 && step.Line <= lines, "every line named lies in the input", text);
    if (step.Kind == CsvReader::Step::Error) continue;
    Require(step.Line > lastRecordLine, "records start on later and later lines", text);
    lastRecordLine = step.Line;
    Require(!step.Fields.empty() && step.Fields.size() <= CsvReader::FieldCountLimit, "a record has 1 to the limit of fields", text);
    if (header == 0) header = step.Fields.size();
    Require(step.Fields.size() == header, "every record has the header's number of fields", text);
    for (std::size_t i = 0; i < step.Fields.size(); ++i) {
      const std::string& field = step.Fields[i];
      Require(field.size() < CsvReader::FieldLimit, "no field reaches a megabyte", text);
      Require(field.find('\0') == std::string::npos, "no field holds a NUL byte", text);
      Require(step.MayNeedQuotes[i] || field.find_first_of(",\"\r\n") == std::string::npos,
              "a field that needs no quotes holds no comma, quote or line break", text);
      Require(!step.Ascii[i] || std::all_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }),
              "a field said to be ASCII is", text);
    }
    Require(RoundTrip(step.Fields) == step.Fields, "a record written and read again is the same", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] == 0 ? size : data[0];
  CheckReader(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), piece);
  return 0;
}
