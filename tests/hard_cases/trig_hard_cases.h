// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Arguments whose cosine or tangent lies within 2^-44 of a last place of a
// midpoint between two neighbours of the extended format: so near that the
// 128-bit series, good to 2^16 units of 2^-124, cannot settle the last bit
// and hands over to MPFR. Random arguments meet one about once in 2^43;
// these were found by find_hard_cases (its command for each binade is given
// above its rows, with how many arguments it searched and how many within
// 2^-44 it found), which measured each at 400 bits. Each binade keeps its
// nearest one or two.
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
    // Cosines of the angles typed most, 0.22 to 60 degrees: the binade
    // [1, 2) radians, 57.3 to 60 degrees (the series goes on to 1.05), then
    // each binade below it half the angles of the one above, down to 2^-8,
    // 0.22 to 0.45 degrees. An angle becomes its argument as the program
    // converts it, degrees times pi/180 in extended precision, which lands
    // anywhere in these binades.
    // find_hard_cases cos 0 33554432 100 4 21: 2^46 arguments, 7 found
    {Cosine, {0x3FFF, 0x8398C4543ED1D77F}, {0x3FFE, 0x8435E1514B9F4501}, -47.4},
    {Cosine, {0x3FFF, 0x8398AB50F636320C}, {0x3FFE, 0x84360C27CB1373BB}, -45.9},
    // find_hard_cases cos 1 8388608 101 4 22: 2^45 arguments, 4 found
    {Cosine, {0x3FFE, 0xD7F24E5DA3F2A130}, {0x3FFE, 0xAA31C370526289B0}, -46.4},
    {Cosine, {0x3FFE, 0xD7F26AB82A3834FB}, {0x3FFE, 0xAA31AE422F88AE27}, -46.4},
    // find_hard_cases cos 2 8388608 102 4 22: 2^45 arguments, 2 found
    {Cosine, {0x3FFD, 0xF41EB07326498301}, {0x3FFE, 0xE372BE9FC053618B}, -45.2},
    {Cosine, {0x3FFD, 0xF41EA9BB3FE9B860}, {0x3FFE, 0xE372C02A69A768DA}, -44.2},
    // find_hard_cases cos 3 4194304 103 4 23: 2^45 arguments, 4 found
    {Cosine, {0x3FFC, 0xA0C12265EB78D710}, {0x3FFE, 0xFCDA1855DF30A54E}, -53.3},
    {Cosine, {0x3FFC, 0xA0C12E914E05C7BE}, {0x3FFE, 0xFCDA17DC1AD5B020}, -44.7},
    // find_hard_cases cos 4 1048576 104 4 24: 2^44 arguments, none found;
    // find_hard_cases cos 4 2097152 204 4 24: 2^45 arguments, 2 found
    {Cosine, {0x3FFB, 0xE67D45DDFF4B3A27}, {0x3FFE, 0xFE61656C21245BE6}, -44.7},
    {Cosine, {0x3FFB, 0xE67D4A17ED5D223C}, {0x3FFE, 0xFE61655CF0E748E7}, -44.4},
    // find_hard_cases cos 5 1048576 105 4 24: 2^44 arguments, 1 found
    {Cosine, {0x3FFA, 0xCBFF798D141B5592}, {0x3FFE, 0xFFAEBCB81C2BEB81}, -47.1},
    // find_hard_cases cos 6 524288 106 4 25: 2^44 arguments, 1 found
    {Cosine, {0x3FF9, 0xC2D629AA7CA5CC76}, {0x3FFE, 0xFFED770FF8EDEB6B}, -44.4},
    // find_hard_cases cos 7 262144 107 4 26: 2^44 arguments, none found;
    // find_hard_cases cos 7 524288 207 4 26: 2^45 arguments, 4 found
    {Cosine, {0x3FF8, 0xDEAB6D798F3CC56C}, {0x3FFE, 0xFFF9F297F5A5C6BD}, -47.5},
    {Cosine, {0x3FF8, 0xDEAB79A73155474D}, {0x3FFE, 0xFFF9F2974C2B73EC}, -46.9},
    // find_hard_cases cos 8 262144 108 4 26: 2^44 arguments, 3 found
    {Cosine, {0x3FF7, 0xB861E32EBB8C9A72}, {0x3FFE, 0xFFFEF66675EB001E}, -46.2},
    {Cosine, {0x3FF7, 0xB861E90F2B8F4C55}, {0x3FFE, 0xFFFEF66664FCC6A5}, -45.7},

    // Cosines just below 1, at the smallest angles typed: 0.11 to 0.22
    // degrees (2^-9 radians), 0.056 to 0.11 (2^-10), 0.028 to 0.056 (2^-11),
    // 0.014 to 0.028 (2^-12), 0.007 to 0.014 (2^-13), 0.0035 to 0.007
    // (2^-14), 0.0017 to 0.0035 (2^-15), 0.0009 to 0.0017 (2^-16), 0.00005
    // to 0.0001 (2^-20). Further down the results change so slowly from one
    // argument to the next that near-midpoint ones come in runs.
    // find_hard_cases cos 9 130000000 99: 2^45 arguments, 6 found
    {Cosine, {0x3FF6, 0xA8782567851136E4}, {0x3FFE, 0xFFFFC8910D42AA43}, -46.9},
    {Cosine, {0x3FF6, 0xA8782CA9E4C5D62A}, {0x3FFE, 0xFFFFC891087BB387}, -45.7},
    // find_hard_cases cos 10 131072 110 4 27: 2^44 arguments, 1 found
    {Cosine, {0x3FF5, 0xC4E9CC97D8C964AF}, {0x3FFE, 0xFFFFED112561EBC9}, -46.2},
    // find_hard_cases cos 11 65536 111 4 28: 2^44 arguments, 1 found
    {Cosine, {0x3FF4, 0xC5F098B22FC8AF8A}, {0x3FFE, 0xFFFFFB379E9AC8C5}, -44.7},
    // find_hard_cases cos 12 16000000 12: 2^45 arguments, 5 found
    {Cosine, {0x3FF3, 0xB71A41F0B631B627}, {0x3FFE, 0xFFFFFEFA12E63D76}, -45.8},
    {Cosine, {0x3FF3, 0xB71A4536838DBD69}, {0x3FFE, 0xFFFFFEFA12DCE086}, -45.6},
    // find_hard_cases cos 13 32768 113 4 29: 2^44 arguments, 3 found
    {Cosine, {0x3FF2, 0xA3507D8DB2969F7F}, {0x3FFE, 0xFFFFFFCBE8336930}, -46.9},
    {Cosine, {0x3FF2, 0xA3508326BE28E3C8}, {0x3FFE, 0xFFFFFFCBE82FD6FC}, -46.9},
    // find_hard_cases cos 14 16384 114 4 30: 2^44 arguments, 3 found
    {Cosine, {0x3FF1, 0xBD076FC1AF10FA1E}, {0x3FFE, 0xFFFFFFEE8D8098C9}, -44.4},
    {Cosine, {0x3FF1, 0xBD0766E35D8546E5}, {0x3FFE, 0xFFFFFFEE8D823BE3}, -44.3},
    // find_hard_cases cos 15 8192 115 4 31: 2^44 arguments, none found;
    // find_hard_cases cos 15 32768 215 4 31: 2^46 arguments, 7 found
    {Cosine, {0x3FF0, 0x91FCFAC4743FA0C6}, {0x3FFE, 0xFFFFFFFD65FB8F77}, -45.4},
    {Cosine, {0x3FF0, 0x91FCCCFEFC6A9429}, {0x3FFE, 0xFFFFFFFD65FD3119}, -45.2},
    // find_hard_cases cos 16 2000000 16: 2^46 arguments, 10 found
    {Cosine, {0x3FEF, 0xFB136BFEE74BFFD0}, {0x3FFE, 0xFFFFFFFE1381D182}, -47.2},
    // find_hard_cases cos 20 200000 20: 2^46.6 arguments, 8 found
    {Cosine, {0x3FEB, 0xFDBDCB26A7FBF2FB}, {0x3FFE, 0xFFFFFFFFFE08FE9F}, -49.0},
    // find_hard_cases cos 20 4000000 2020: 2^51 arguments, 241 found
    {Cosine, {0x3FEB, 0x93F8EC966DA85F84}, {0x3FFE, 0xFFFFFFFFFF54F05C}, -53.6},
    {Cosine, {0x3FEB, 0x93FF8F59C752BD21}, {0x3FFE, 0xFFFFFFFFFF54E104}, -53.0},

    // Tangents at every binade the minutes and mils reach, 0.1 to 30 of
    // either: 2^-6 radians is 16 to 30 mils, 2^-7 is 27 to 30 minutes or 8
    // to 16 mils, 2^-8 is 13 to 27 minutes or 4 to 8 mils, 2^-9 is 7 to 13
    // minutes or 2 to 4 mils, 2^-10 is 3.4 to 7 minutes or 1 to 2 mils,
    // 2^-11 is 1.7 to 3.4 minutes or 0.5 to 1 mil, 2^-12 is 0.8 to 1.7
    // minutes or 0.25 to 0.5 mils, 2^-13 is 0.4 to 0.8 minutes or 0.12 to
    // 0.25 mils, 2^-14 is 0.2 to 0.4 minutes or 0.1 to 0.12 mils, 2^-15 is
    // 0.1 to 0.2 minutes, and 2^-16 takes 0.1 minutes itself.
    // find_hard_cases tan 6 1048576 106 4 25: 2^45 arguments, 4 found
    {Tangent, {0x3FF9, 0x9FFF6190B3EA6CC9}, {0x3FF9, 0xA004970AA6D32E2F}, -49.3},
    {Tangent, {0x3FF9, 0x9FFF5E438EE59319}, {0x3FF9, 0xA00493BD2F40FC66}, -44.9},
    // find_hard_cases tan 7 540000000 7: 2^44 arguments, 3 found
    {Tangent, {0x3FF8, 0xBEBCEB6B4F8A59E3}, {0x3FF8, 0xBEBF202A7EE64DD1}, -49.3},
    {Tangent, {0x3FF8, 0xBEBCECA536C0E8D6}, {0x3FF8, 0xBEBF2164710139C1}, -47.8},
    // find_hard_cases tan 8 262144 108 4 26: 2^44 arguments, 1 found
    {Tangent, {0x3FF7, 0xB861E7682D396894}, {0x3FF7, 0xB86266F0A74FCDFF}, -46.4},
    // find_hard_cases tan 9 130000000 9: 2^44 arguments, 3 found
    {Tangent, {0x3FF6, 0xF6165A168F6E0D16}, {0x3FF6, 0xF616A5E3591AA2F5}, -49.6},
    {Tangent, {0x3FF6, 0xF6165C035E4563BB}, {0x3FF6, 0xF616A7D029B95C9B}, -45.9},
    // find_hard_cases tan 10 131072 110 4 27: 2^44 arguments, none found;
    // find_hard_cases tan 10 524288 210 4 27: 2^46 arguments, 3 found
    {Tangent, {0x3FF5, 0xF0E57DAC37F2F482}, {0x3FF5, 0xF0E58F72D6A9FA14}, -48.2},
    {Tangent, {0x3FF5, 0xF0E5553E0772F018}, {0x3FF5, 0xF0E567049D36BA50}, -44.9},
    // find_hard_cases tan 11 65536 111 4 28: 2^44 arguments, 3 found
    {Tangent, {0x3FF4, 0xC5F09D77A6BA919E}, {0x3FF4, 0xC5F09FEEC80E9BB7}, -46.3},
    {Tangent, {0x3FF4, 0xC5F092DA5FEB17E0}, {0x3FF4, 0xC5F0955180D999ED}, -45.3},
    // find_hard_cases tan 12 16000000 12: 2^44 arguments, 3 found
    {Tangent, {0x3FF3, 0x802260203AECA217}, {0x3FF3, 0x8022604B0800BA52}, -46.2},
    {Tangent, {0x3FF3, 0x8022600F30154128}, {0x3FF3, 0x80226039FD29484E}, -46.1},
    // find_hard_cases tan 13 32768 113 4 29: 2^44 arguments, 2 found
    {Tangent, {0x3FF2, 0xA3507A3F7CAD476B}, {0x3FF2, 0xA3507A55A45C1E55}, -47.1},
    {Tangent, {0x3FF2, 0xA350842519D02FC0}, {0x3FF2, 0xA350843B41830DC8}, -44.1},
    // find_hard_cases tan 14 16384 114 4 30: 2^44 arguments, 2 found
    {Tangent, {0x3FF1, 0xBD07695F90DF0DE6}, {0x3FF1, 0xBD076968278F6413}, -46.8},
    {Tangent, {0x3FF1, 0xBD07722E88C8ECEA}, {0x3FF1, 0xBD0772371F7A7676}, -44.4},
    // find_hard_cases tan 15 16384 115 4 30: 2^44 arguments, 1 found
    {Tangent, {0x3FF0, 0xC6E1A0FC837C9E65}, {0x3FF0, 0xC6E1A0FF03AA4E16}, -44.4},
    // find_hard_cases tan 16 2000000 16: 2^45 arguments, 4 found
    {Tangent, {0x3FEF, 0xD17C176EFD0BC81F}, {0x3FEF, 0xD17C176FB813F9C9}, -48.4},
    // Below the minutes' range, where the series' tangent is x times a
    // ratio near 1.
    // find_hard_cases tan 20 200000 20: 2^45.6 arguments, 3 found
    {Tangent, {0x3FEB, 0x8420F16DBC538667}, {0x3FEB, 0x8420F16DBC827479}, -46.7},
    // find_hard_cases tan 24 2000 24: 2^43 arguments, 22 found in one run
    {Tangent, {0x3FE7, 0x98FF9E0346B7E68F}, {0x3FE7, 0x98FF9E0346B82F6D}, -49.3},
};

}  // namespace orbisan::hard_cases
