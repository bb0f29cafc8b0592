// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_reader.h"

#include <utility>

namespace orbisan {
namespace {

constexpr std::size_t BufferSize = 64 * 1024;

// Bytes that go into a field as they are, with nothing to check beyond the
// field's length: outside quotes all of ASCII but the comma, the quote, the
// line breaks and NUL; inside quotes the comma and the carriage return too.
struct PlainBytes {
  bool Unquoted[256] = {};
  bool Quoted[256] = {};

  constexpr PlainBytes() {
    for (int byte = 1; byte < 0x80; ++byte) {
      Quoted[byte] = byte != '"' && byte != '\n';
      Unquoted[byte] = Quoted[byte] && byte != ',' && byte != '\r';
    }
  }
};
constexpr PlainBytes Plain;

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

}  // namespace

CsvReader::CsvReader(ByteSource& source) : source_(source), buffer_(BufferSize) {}

std::string_view CsvReader::Field(std::size_t index) const {
  const std::size_t start = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(values_.data() + start, ends_[index] - start);
}

bool CsvReader::Fill() {
  if (atEnd_) return false;
  const std::size_t read = source_.Read(buffer_.data(), buffer_.size());
  if (read == 0) {
    atEnd_ = true;
    return false;
  }
  position_ = 0;
  end_ = read;
  return true;
}

// The mark may come in pieces from a pipe; whatever is not the mark is text.
void CsvReader::SkipByteOrderMark() {
  while (end_ < 3 && !atEnd_) {
    const std::size_t read = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (read == 0) atEnd_ = true;
    end_ += read;
  }
  if (end_ >= 3 && buffer_[0] == '\xEF' && buffer_[1] == '\xBB' && buffer_[2] == '\xBF') position_ = 3;
}

void CsvReader::StartRecord() {
  values_.clear();
  ends_.clear();
  flags_.clear();
  fieldFlags_ = 0;
  fieldStart_ = 0;
  fields_ = 0;
  state_ = State::FieldStart;
  carriageReturnLast_ = false;
  recordDone_ = false;
  recordLine_ = line_;
  reportLine_ = line_;
  utf8Due_ = 0;
  failed_ = false;
  message_.clear();
}

CsvReader::Step CsvReader::Next() {
  if (!started_) {
    started_ = true;
    SkipByteOrderMark();
  }
  StartRecord();
  for (;;) {
    while (position_ < end_) {
      if (TakePlainRun()) continue;
      Take(static_cast<unsigned char>(buffer_[position_++]));
      if (recordDone_) return failed_ ? Step::Error : Step::Record;
    }
    if (!Fill()) break;
  }
  // A quote left open has taken the rest of the input into its field: that
  // is the fault to report, whatever else went wrong in that field.
  if (state_ == State::Quoted) {
    failed_ = false;
    Fail(quoteLine_, "a quoted field starts here and is never closed");
    state_ = State::FieldStart;
    return Step::Error;
  }
  if (utf8Due_ > 0) Fail(line_, "invalid UTF-8 in field " + std::to_string(fields_ + 1));
  // The end of the input ends the last line as a line feed would.
  if (state_ == State::FieldStart || state_ == State::Unquoted) {
    if (carriageReturnLast_ && !failed_) values_.pop_back();
    if (fields_ == 0 && values_.empty() && !failed_) return Step::End;
  }
  EndRecord();
  return failed_ ? Step::Error : Step::Record;
}

// Most bytes need no decision of the state machine: a run of them goes into
// the field at once, and outside quotes a comma ends the field and starts
// the next without it. False when the next byte needs the state machine.
bool CsvReader::TakePlainRun() {
  if (failed_ || utf8Due_ > 0) return false;
  const char* const start = buffer_.data() + position_;
  const char* const end = buffer_.data() + end_;
  const char* next = start;
  if (state_ == State::Quoted) {
    while (next < end && Plain.Quoted[static_cast<unsigned char>(*next)]) ++next;
    if (!Within(next - start)) return false;
    values_.append(start, static_cast<std::size_t>(next - start));
  } else if (state_ == State::FieldStart || state_ == State::Unquoted) {
    for (;;) {
      const char* run = next;
      while (next < end && Plain.Unquoted[static_cast<unsigned char>(*next)]) ++next;
      if (!Within(next - run)) {
        next = run;
        break;
      }
      if (next != run) {
        values_.append(run, static_cast<std::size_t>(next - run));
        state_ = State::Unquoted;
        carriageReturnLast_ = false;
      }
      if (next == end || *next != ',') break;
      ++next;
      EndField();
      state_ = State::FieldStart;
      if (failed_) break;
    }
  }
  position_ += static_cast<std::size_t>(next - start);
  return next != start;
}

// Whether a run of this many bytes stays below the limits; near them the
// state machine takes the bytes one by one and names the place of the fault.
bool CsvReader::Within(std::ptrdiff_t run) const {
  const auto length = static_cast<std::size_t>(run);
  return values_.size() - fieldStart_ + length < FieldLimit && values_.size() + length < RecordLimit;
}

void CsvReader::Take(unsigned char byte) {
  if (!failed_) {
    if (utf8Due_ > 0 || byte >= 0x80) {
      TakeUtf8(byte);
      fieldFlags_ |= NotAscii;
    }
    if (byte == 0) Fail(line_, "a NUL byte in field " + std::to_string(fields_ + 1));
  }
  switch (state_) {
    case State::FieldStart:
      if (byte == '"') {
        state_ = State::Quoted;
        quoteLine_ = line_;
        fieldFlags_ |= QuotesMayBeNeeded;
        return;
      }
      state_ = State::Unquoted;
      [[fallthrough]];
    case State::Unquoted:
      if (byte == ',') {
        EndField();
        state_ = State::FieldStart;
        return;
      }
      if (byte == '\n') {
        if (carriageReturnLast_ && !failed_) values_.pop_back();
        ++line_;
        // A line with nothing on it, not even a pair of quotes, is no record.
        if (fields_ == 0 && values_.empty() && !failed_) {
          StartRecord();
          return;
        }
        EndRecord();
        return;
      }
      // A quote inside a field that did not start with one is taken as it
      // is: 5" is a field of two characters.
      Append(static_cast<char>(byte));
      carriageReturnLast_ = byte == '\r' && !failed_;
      if (byte == '"' || byte == '\r') fieldFlags_ |= QuotesMayBeNeeded;
      return;
    case State::Quoted:
      if (byte == '"') {
        state_ = State::QuoteInQuoted;
        return;
      }
      if (byte == '\n') ++line_;
      Append(static_cast<char>(byte));
      return;
    case State::QuoteInQuoted:
      if (byte == '"') {
        Append('"');
        state_ = State::Quoted;
        return;
      }
      if (byte == ',') {
        EndField();
        state_ = State::FieldStart;
        return;
      }
      if (byte == '\n') {
        ++line_;
        EndRecord();
        return;
      }
      if (byte == '\r') {
        state_ = State::CarriageReturnAfterQuote;
        return;
      }
      break;
    case State::CarriageReturnAfterQuote:
      if (byte == '\n') {
        ++line_;
        EndRecord();
        return;
      }
      break;
  }
  // Text after a closing quote: the record is skipped up to its end, which
  // the next line feed outside quotes marks.
  Fail(line_, "field " + std::to_string(fields_ + 1) + " has text after its closing quote");
  state_ = State::Unquoted;
  Take(byte);
}

void CsvReader::TakeUtf8(unsigned char byte) {
  if (utf8Due_ > 0) {
    if (byte < utf8Low_ || byte > utf8High_) {
      utf8Due_ = 0;
      Fail(line_, "invalid UTF-8 in field " + std::to_string(fields_ + 1));
      return;
    }
    --utf8Due_;
    utf8Low_ = 0x80;
    utf8High_ = 0xBF;
    return;
  }
  // The lead byte says how many continuation bytes follow; the second
  // byte's range excludes overlong forms, surrogates and code points past
  // U+10FFFF.
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8Due_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8Due_ = 2;
    if (byte == 0xE0) utf8Low_ = 0xA0;
    if (byte == 0xED) utf8High_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8Due_ = 3;
    if (byte == 0xF0) utf8Low_ = 0x90;
    if (byte == 0xF4) utf8High_ = 0x8F;
  } else {
    Fail(line_, "invalid UTF-8 in field " + std::to_string(fields_ + 1));
  }
}

void CsvReader::Append(char byte) {
  if (failed_) return;
  if (values_.size() - fieldStart_ + 1 >= FieldLimit) {
    Fail(line_, "field " + std::to_string(fields_ + 1) + " is a megabyte or longer");
    return;
  }
  if (values_.size() + 1 >= RecordLimit) {
    Fail(recordLine_, "a row of 16 megabytes or more");
    return;
  }
  values_.push_back(byte);
}

void CsvReader::EndField() {
  carriageReturnLast_ = false;
  if (failed_) fieldFlags_ = 0;
  ++fields_;
  if (failed_) return;
  if (fields_ > FieldCountLimit) {
    Fail(recordLine_, "a row of more than " + std::to_string(FieldCountLimit) + " fields");
    return;
  }
  ends_.push_back(values_.size());
  flags_.push_back(fieldFlags_);
  fieldFlags_ = 0;
  fieldStart_ = values_.size();
}

void CsvReader::EndRecord() {
  EndField();
  recordDone_ = true;
  if (!failed_ && expected_ != 0 && fields_ != expected_) {
    Fail(recordLine_, Counted(fields_, "field", "fields") + " where the header has " + std::to_string(expected_));
  }
  if (!failed_) reportLine_ = recordLine_;
}

void CsvReader::Fail(std::uint64_t line, std::string message) {
  if (failed_) return;
  failed_ = true;
  reportLine_ = line;
  message_ = std::move(message);
  values_.clear();
  ends_.clear();
  flags_.clear();
}

}  // namespace orbisan
