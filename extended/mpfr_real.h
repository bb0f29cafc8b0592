// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// <cstdint> before <mpfr.h>: MPFR declares its uintmax_t functions, which
// carry 64 bits also where unsigned long has 32, only after it.
#include <cstdint>

#include <mpfr.h>

namespace orbisan {

// One MPFR number of a fixed precision for the scope it is declared in, for
// the tests, the reference and the tools that check the arithmetic against
// MPFR; it stands wherever MPFR takes an mpfr_ptr or mpfr_srcptr, and starts
// as NaN, as MPFR's own numbers do.
class MpfrReal {
public:
  explicit MpfrReal(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
  ~MpfrReal() { mpfr_clear(value_); }
  MpfrReal(const MpfrReal&) = delete;
  MpfrReal& operator=(const MpfrReal&) = delete;

  operator mpfr_ptr() { return value_; }
  operator mpfr_srcptr() const { return value_; }

private:
  mpfr_t value_;
};

}  // namespace orbisan
