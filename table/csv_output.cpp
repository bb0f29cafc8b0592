// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace orbisan {
namespace {

constexpr std::size_t BufferSize = 64 * 1024;

}  // namespace

CsvOutput::CsvOutput(int descriptor) : descriptor_(descriptor), buffer_(BufferSize) {}

void CsvOutput::Field(std::string_view text) {
  // Set even by an empty first field, so that the second still gets its comma.
  if (rowStarted_) Put(",");
  rowStarted_ = true;
  bool plain = true;
  for (char c : text) plain = plain && c != ',' && c != '"' && c != '\r' && c != '\n';
  if (plain) {
    Put(text);
    return;
  }
  Put("\"");
  // Each pass writes up to and including a quote, then a second one: a"b goes out as a, two
  // quotes, b.
  for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos; text.remove_prefix(quote + 1)) {
    Put(text.substr(0, quote + 1));
    Put("\"");
  }
  Put(text);
  Put("\"");
}

// Taken when the text and a possible comma may not fit together; Put flushes between them if it
// must.
void CsvOutput::PlainFieldSlowly(std::string_view text) {
  if (rowStarted_) Put(",");
  rowStarted_ = true;
  Put(text);
}

void CsvOutput::EndRow() {
  Put("\n");
  rowStarted_ = false;
}

void CsvOutput::PutSlowly(std::string_view bytes) {
  // Earlier bytes must leave first, or the direct write below would overtake them.
  Flush();
  // A field larger than the whole buffer goes out directly.
  if (bytes.size() > buffer_.size()) {
    WriteAll(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(buffer_.data(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void CsvOutput::Flush() {
  // Emptied before writing, so a flush after a WriteError does not send the same bytes twice.
  const std::size_t used = std::exchange(used_, 0);
  WriteAll(buffer_.data(), used);
}

void CsvOutput::WriteAll(const char* bytes, std::size_t size) {
  while (size > 0) {
    // A write may take only part of the bytes; the loop goes on with the rest.
    const ssize_t written = ::write(descriptor_, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw WriteError(errno, std::generic_category());
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace orbisan
