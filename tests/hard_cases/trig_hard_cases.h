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
    // Cosines just below 1, at obliquities a typed angle reaches: 0.11 to
    // 0.22 degrees (2^-9 radians), 0.014 to 0.028 (2^-12), 0.0009 to 0.0017
    // (2^-16), 0.00005 to 0.0001 (2^-20). Further down the results change so
    // slowly from one argument to the next that near-midpoint ones come in
    // runs.
    // find_hard_cases cos 9 130000000 99: 2^45 arguments, 6 found
    {Cosine, {0x3FF6, 0xA8782567851136E4}, {0x3FFE, 0xFFFFC8910D42AA43}, -46.9},
    {Cosine, {0x3FF6, 0xA8782CA9E4C5D62A}, {0x3FFE, 0xFFFFC891087BB387}, -45.7},
    // find_hard_cases cos 12 16000000 12: 2^45 arguments, 5 found
    {Cosine, {0x3FF3, 0xB71A41F0B631B627}, {0x3FFE, 0xFFFFFEFA12E63D76}, -45.8},
    {Cosine, {0x3FF3, 0xB71A4536838DBD69}, {0x3FFE, 0xFFFFFEFA12DCE086}, -45.6},
    // find_hard_cases cos 16 2000000 16: 2^46 arguments, 10 found
    {Cosine, {0x3FEF, 0xFB136BFEE74BFFD0}, {0x3FFE, 0xFFFFFFFE1381D182}, -47.2},
    // find_hard_cases cos 20 200000 20: 2^46.6 arguments, 8 found
    {Cosine, {0x3FEB, 0xFDBDCB26A7FBF2FB}, {0x3FFE, 0xFFFFFFFFFE08FE9F}, -49.0},
    // find_hard_cases cos 20 4000000 2020: 2^51 arguments, 241 found
    {Cosine, {0x3FEB, 0x93F8EC966DA85F84}, {0x3FFE, 0xFFFFFFFFFF54F05C}, -53.6},
    {Cosine, {0x3FEB, 0x93FF8F59C752BD21}, {0x3FFE, 0xFFFFFFFFFF54E104}, -53.0},

    // Tangents at angles the minutes and mils reach: 2^-7 radians is 27 to
    // 54 minutes or 8 to 16 mils, 2^-9 is 7 to 13 minutes or 2 to 4 mils,
    // 2^-12 about 1 minute.
    // find_hard_cases tan 7 540000000 7: 2^44 arguments, 3 found
    {Tangent, {0x3FF8, 0xBEBCEB6B4F8A59E3}, {0x3FF8, 0xBEBF202A7EE64DD1}, -49.3},
    {Tangent, {0x3FF8, 0xBEBCECA536C0E8D6}, {0x3FF8, 0xBEBF2164710139C1}, -47.8},
    // find_hard_cases tan 9 130000000 9: 2^44 arguments, 3 found
    {Tangent, {0x3FF6, 0xF6165A168F6E0D16}, {0x3FF6, 0xF616A5E3591AA2F5}, -49.6},
    {Tangent, {0x3FF6, 0xF6165C035E4563BB}, {0x3FF6, 0xF616A7D029B95C9B}, -45.9},
    // find_hard_cases tan 12 16000000 12: 2^44 arguments, 3 found
    {Tangent, {0x3FF3, 0x802260203AECA217}, {0x3FF3, 0x8022604B0800BA52}, -46.2},
    {Tangent, {0x3FF3, 0x8022600F30154128}, {0x3FF3, 0x80226039FD29484E}, -46.1},
    // find_hard_cases tan 16 2000000 16: 2^45 arguments, 4 found
    {Tangent, {0x3FEF, 0xD17C176EFD0BC81F}, {0x3FEF, 0xD17C176FB813F9C9}, -48.4},
    // find_hard_cases tan 20 200000 20: 2^45.6 arguments, 3 found
    {Tangent, {0x3FEB, 0x8420F16DBC538667}, {0x3FEB, 0x8420F16DBC827479}, -46.7},
    // find_hard_cases tan 24 2000 24: 2^43 arguments, 22 found in one run
    {Tangent, {0x3FE7, 0x98FF9E0346B7E68F}, {0x3FE7, 0x98FF9E0346B82F6D}, -49.3},
};

}  // namespace orbisan::hard_cases
