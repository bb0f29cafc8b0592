// SPDX-License-Identifier: GPL-3.0-or-later
#include "hardness.h"

namespace orbisan {

const std::array<double, HardnessPoints> TensileTable = {
    90000,  100000, 110000, 112000, 115000, 119000, 123000, 125000, 128000, 131000, 135000,
    138000, 141000, 146000, 149000, 152000, 161000, 166000, 171000, 177000, 182000, 188000,
    194000, 201000, 208000, 215000, 221000, 229000, 238000, 246000, 255000, 264000, 273000};

const std::array<double, HardnessPoints> BhnTable = {
    187, 207, 226, 231, 237, 243, 253, 258, 264, 271, 279, 286, 294, 301, 311, 319, 336,
    344, 353, 362, 371, 381, 390, 400, 409, 421, 432, 442, 451, 464, 475, 487, 500};

double TensileToBhn(double x) {
  for (int i = 0; i + 1 < HardnessPoints; ++i) {
    const double low = TensileTable[i];
    const double high = TensileTable[i + 1];
    if (x == low) return BhnTable[i];
    if (x == high) return BhnTable[i + 1];
    if (low < x && x < high) {
      // Every step is a double operation of its own, in this order, so that
      // the table's halves (105000 -> 216.5) come out exact.
      const double span = low - high;
      const double offset = x - low;
      double r = offset / span;
      const double rise = BhnTable[i] - BhnTable[i + 1];
      r = r * rise;
      return BhnTable[i] + r;
    }
  }
  return 230;
}

}  // namespace orbisan
