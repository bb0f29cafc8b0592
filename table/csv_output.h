// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rows of comma-separated values written to a file descriptor through one
// buffer. A failed write throws WriteError with the error number
// (EPIPE for a reader that has gone, ENOSPC for a full disk), so that the
// program ends with a message instead of losing rows unnoticed.
#include <cstddef>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace orbisan {

// Kept apart from a read error's std::system_error: a read error ends one
// input, a write error the whole run.
class WriteError : public std::system_error {
public:
  using std::system_error::system_error;
};

class CsvOutput {
public:
  explicit CsvOutput(int descriptor);

  // A field, in double quotes, its quotes doubled, when it holds a comma,
  // a quote or a line break; as it is otherwise. Fields after the first
  // of a row are preceded by a comma.
  void Field(std::string_view text);
  // A field known to hold no comma, quote or line break.
  void PlainField(std::string_view text) {
    if (text.size() + 1 > buffer_.size() - used_) return PlainFieldSlowly(text);
    if (rowStarted_) buffer_[used_++] = ',';
    rowStarted_ = true;
    // An empty view may have no data at all, which memcpy must not see.
    if (text.empty()) return;
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void EndRow();
  // Bytes as they are, outside any row.
  void Text(std::string_view text) { Put(text); }
  // Writes out what the buffer holds.
  void Flush();

private:
  void Put(std::string_view bytes) {
    if (bytes.size() > buffer_.size() - used_) return PutSlowly(bytes);
    if (bytes.empty()) return;
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void PutSlowly(std::string_view bytes);
  void PlainFieldSlowly(std::string_view text);
  void WriteAll(const char* bytes, std::size_t size);

  int descriptor_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool rowStarted_ = false;
};

}  // namespace orbisan
