// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_json.h"

#include <charconv>

namespace orbisan {

// Builds JSON text by appending to one string per object or list: each call adds a comma if
// something precedes it, then the value, and returns the builder for chaining. Keys and texts are
// escaped here, but Json inserts its argument unchecked, so it must already be complete JSON.
// Close wraps a copy in brackets and leaves the builder as it was.
void AppendJsonText(std::string& out, std::string_view bytes) {
  static constexpr char Hex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char byte : bytes) {
    // Where char is signed, byte 0xB0 would be negative and index outside Hex; as unsigned it
    // gives digits 'b' and '0'.
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0x20 && code < 0x7F && byte != '"' && byte != '\\') {
      out.push_back(byte);
    } else {
      // Each byte is the character of its own code: read as UTF-8, a byte
      // from 0x80 up would begin a sequence instead.
      out += "\\u00";
      out.push_back(Hex[code >> 4]);
      out.push_back(Hex[code & 0xF]);
    }
  }
  out.push_back('"');
}

void JsonObject::Key(std::string_view key) {
  if (!members_.empty()) members_.push_back(',');
  AppendJsonText(members_, key);
  members_.push_back(':');
}

JsonObject& JsonObject::Text(std::string_view key, std::string_view bytes) {
  Key(key);
  AppendJsonText(members_, bytes);
  return *this;
}

JsonObject& JsonObject::Number(std::string_view key, int number) {
  Key(key);
  char digits[12];  // "-2147483648"
  // to_chars writes no terminator, so the end pointer it returns bounds the append.
  members_.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
  return *this;
}

JsonObject& JsonObject::Flag(std::string_view key, bool flag) {
  Key(key);
  members_ += flag ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::Json(std::string_view key, std::string_view json) {
  Key(key);
  members_ += json;
  return *this;
}

std::string JsonObject::Close() const { return '{' + members_ + '}'; }

JsonList& JsonList::Json(std::string_view json) {
  if (!items_.empty()) items_.push_back(',');
  items_ += json;
  return *this;
}

JsonList& JsonList::Text(std::string_view bytes) {
  if (!items_.empty()) items_.push_back(',');
  AppendJsonText(items_, bytes);
  return *this;
}

std::string JsonList::Close() const { return '[' + items_ + ']'; }

}  // namespace orbisan
