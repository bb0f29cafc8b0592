// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

#include "single_byte_text.h"

namespace orbisan {

// Qt's strings are UTF-16; the form's texts are single bytes, converted both
// ways by the form's own rule.
inline std::string ModelText(QStringView text) {
  return SingleByteText(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
}

inline QString QtText(std::string_view bytes) { return QString::fromStdU16String(Utf16Text(bytes)); }

}  // namespace orbisan
