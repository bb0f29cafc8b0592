// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

namespace orbisan {

// The number rules read single-byte text. Every UTF-16 unit becomes exactly
// one byte so that a rejected character's position still counts characters;
// a unit with no single-byte form becomes '?', which no number accepts.
std::string SingleByteText(const QString& text);

}  // namespace orbisan
