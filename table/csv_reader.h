// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Comma-separated values as RFC 4180 has them, read one record at a time
// from a stream of bytes: fields split at commas, records at line feeds (a
// carriage return just before one is dropped), a field in double quotes may
// hold commas, line breaks and doubled quotes. The text is UTF-8, with or
// without a byte-order mark. A record that breaks a rule is reported with
// the line where the fault lies and skipped, and reading goes on with the
// next one, except after a quote that is never closed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbisan {

// Where the bytes come from: a file, standard input, a buffer in a test.
class ByteSource {
public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer; 0 only at the end. Throws what the reader
  // does not catch, such as std::system_error for a read error.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

class CsvReader {
public:
  // A field of this many bytes or more is an error; so is a record of more
  // fields, or of more bytes of fields, than below. They keep memory
  // bounded whatever the input.
  static constexpr std::size_t FieldLimit = 1'000'000;
  static constexpr std::size_t RecordLimit = 16'000'000;
  static constexpr std::size_t FieldCountLimit = 65'536;

  enum class Step { Record, Error, End };

  explicit CsvReader(ByteSource& source);

  // Reads up to the end of the next record. Record: its fields are below.
  // Error: Message() says what is wrong with it, and it is skipped. End: no
  // more records. Lines that hold nothing at all are no records.
  Step Next();

  // Records other than the first must then have this many fields.
  void ExpectFields(std::size_t count) { expected_ = count; }

  std::size_t FieldCount() const { return ends_.size(); }
  std::string_view Field(std::size_t index) const;
  // False for a field that holds no comma, quote or line break, which is
  // written again as it is; true for one that may hold them.
  bool MayNeedQuotes(std::size_t index) const { return (flags_[index] & QuotesMayBeNeeded) != 0; }
  bool IsAscii(std::size_t index) const { return (flags_[index] & NotAscii) == 0; }
  // The line where the record starts, or where the fault of an error lies;
  // counted from 1, every line feed counting, also inside quotes.
  std::uint64_t Line() const { return reportLine_; }
  const std::string& Message() const { return message_; }

private:
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, CarriageReturnAfterQuote };

  bool Fill();
  void SkipByteOrderMark();
  bool TakePlainRun();
  bool Within(std::ptrdiff_t run) const;
  void Take(unsigned char byte);
  void TakeUtf8(unsigned char byte);
  void Append(char byte);
  void EndField();
  void EndRecord();
  void Fail(std::uint64_t line, std::string message);
  void StartRecord();

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool started_ = false;

  State state_ = State::FieldStart;
  std::uint64_t line_ = 1;
  std::uint64_t recordLine_ = 1;
  std::uint64_t quoteLine_ = 1;
  std::string values_;
  std::vector<std::size_t> ends_;
  enum FieldFlag : unsigned char { QuotesMayBeNeeded = 1, NotAscii = 2 };
  std::vector<unsigned char> flags_;
  unsigned char fieldFlags_ = 0;
  std::size_t fieldStart_ = 0;
  std::size_t fields_ = 0;  // counted past the stored ones, for the message
  bool carriageReturnLast_ = false;
  bool recordDone_ = false;
  std::size_t expected_ = 0;

  // UTF-8: how many continuation bytes are still due, and the range of the
  // next one (narrower after E0, ED, F0 and F4).
  int utf8Due_ = 0;
  unsigned char utf8Low_ = 0x80;
  unsigned char utf8High_ = 0xBF;

  bool failed_ = false;
  std::uint64_t reportLine_ = 1;
  std::string message_;
};

}  // namespace orbisan
