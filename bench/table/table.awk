# SPDX-License-Identifier: GPL-3.0-or-later
# What a user would script in awk instead of orbisan-table, for the files of
# table_cases (columns F(e/d,a), mass, diameter, e/d, tensile strength,
# angle, Mean Dispersion, Type): the same formulas in plain doubles, printed
# with printf. Its figures are not the window's: no extended precision, no
# correctly rounded cosine and tangent, and printf rounds halves to even.
BEGIN {
  FS = ","
  pi = atan2(0, -1)
  n = split("90000 100000 110000 112000 115000 119000 123000 125000 128000 131000 135000 138000 141000 146000 149000 152000 161000 166000 171000 177000 182000 188000 194000 201000 208000 215000 221000 229000 238000 246000 255000 264000 273000", ts, " ")
  split("187 207 226 231 237 243 253 258 264 271 279 286 294 301 311 319 336 344 353 362 371 381 390 400 409 421 432 442 451 464 475 487 500", bh, " ")
}
NR == 1 { print $0 ",VLimit,Armor,BHN,Std. dev,50% Zone,status"; next }
{
  t = $4 * $3
  v = $1 * ($3 / 12) * sqrt(t / 12) / (sqrt($2) * cos($6 * pi / 180))
  x = $5; h = 230
  for (i = 1; i < n; i++) {
    if (x == ts[i]) { h = bh[i]; break }
    if (x == ts[i + 1]) { h = bh[i + 1]; break }
    if (x > ts[i] && x < ts[i + 1]) { h = bh[i] + (x - ts[i]) / (ts[i] - ts[i + 1]) * (bh[i] - bh[i + 1]); break }
  }
  m = $7
  if ($8 == "Minutes") { r = m / 60 * pi / 180; m = sin(r) / cos(r) * 1000 }
  else if ($8 == "Mils") { r = m * 0.05625 * pi / 180; m = sin(r) / cos(r) * 1000 }
  s = 1.25331 * m
  printf "%s,%.0f,%.2f,%.0f,%.3f,%.3f,\n", $0, v, t, h, s, s * 2 * 0.67448975
}
