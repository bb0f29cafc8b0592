// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Arguments whose cosine or tangent lies within 2^-44 of a last place of a
// midpoint between two neighbours of the extended format: so near that the
// 128-bit series, good to 2^16 units of 2^-124, cannot settle the last bit
// and hands over to MPFR. Random arguments meet one about once in 2^43;
// these were found by find_hard_cases (its command for each binade is given
// above its rows), which measured each at 400 bits.
//
// A row: the function, the argument's bits, the correctly rounded result's
// bits, and log2 of the distance from the exact result to the midpoint, in
// last places of the result (-47.2: 2^-47.2 of a last place).

#include "extended_bits.h"

namespace orbisan::hard_cases {

enum TrigFunction { Cosine, Tangent };

struct HardCase {
  TrigFunction Function;
  ExtendedBits Argument;
  ExtendedBits Result;
  double Log2Distance;
};

inline constexpr HardCase HardCases[] = {
    // find_hard_cases cos 20 200000 20
    {Cosine, {0x3FEB, 0xFDBDCB26A7FBF2FB}, {0x3FFE, 0xFFFFFFFFFE08FE9F}, -49.0},
    // find_hard_cases cos 16 2000000 16
    {Cosine, {0x3FEF, 0xFB136BFEE74BFFD0}, {0x3FFE, 0xFFFFFFFE1381D182}, -47.2},
    // find_hard_cases tan 20 200000 20
    {Tangent, {0x3FEB, 0x8420F16DBC538667}, {0x3FEB, 0x8420F16DBC827479}, -46.7},
    // find_hard_cases tan 16 2000000 16
    {Tangent, {0x3FEF, 0xD17C176EFD0BC81F}, {0x3FEF, 0xD17C176FB813F9C9}, -48.4},
};

}  // namespace orbisan::hard_cases
