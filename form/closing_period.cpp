// SPDX-License-Identifier: GPL-3.0-or-later
#include "closing_period.h"

namespace orbisan {

std::string WithClosingPeriod(std::string message) {
  // A plain char may be signed: "\xE9" must sort after ".", as its code does.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

}  // namespace orbisan
