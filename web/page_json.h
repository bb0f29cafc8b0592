// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace orbisan {

// An object for the page, written as JSON text: the page parses it in one
// call, where building it property by property through the binding would
// take several calls into JavaScript for each. Texts are the model's single
// bytes and come out as the characters U+0000 to U+00FF they stand for, as
// Utf16Text gives them, which SingleByteText turns back into the same bytes;
// the JSON itself is ASCII.
class JsonObject {
 public:
  JsonObject& Text(std::string_view key, std::string_view bytes);
  JsonObject& Number(std::string_view key, int number);
  JsonObject& Flag(std::string_view key, bool flag);
  // A value that is JSON already: an object or a list of them.
  JsonObject& Json(std::string_view key, std::string_view json);
  std::string Close() const;

 private:
  void Key(std::string_view key);
  std::string members_;
};

// A JSON list of JSON values.
class JsonList {
 public:
  JsonList& Json(std::string_view json);
  JsonList& Text(std::string_view bytes);
  std::string Close() const;

 private:
  std::string items_;
};

// The bytes as a JSON string, quotes included.
void AppendJsonText(std::string& out, std::string_view bytes);

}  // namespace orbisan
