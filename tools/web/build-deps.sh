#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# GMP (with its C++ classes, which the tests' reference uses) and GNU MPFR
# for WebAssembly, built from Debian's own source packages into PREFIX, with
# pkg-config files, so that the web build finds them as a native build finds
# Debian's. Runs once per build folder: a finished PREFIX is kept.
#   build-deps.sh PREFIX
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
prefix=${1:?usage: build-deps.sh PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
[ -e "$prefix/.complete" ] && exit 0

# apt-get source needs a deb-src line beside each deb line of Debian's archive.
ensure_sources() {
  if apt-get source --print-uris gmp >/dev/null 2>&1; then return; fi
  local list=/etc/apt/sources.list.d/orbisan-sources.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$list" >/dev/null
  else
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list | as_root tee "${list%.sources}.list" >/dev/null
  fi
  as_root apt-get update -q
}

jobs=$(nproc)
work="$prefix/src"
log="$prefix/build.log"
rm -rf "$work" "$log"
mkdir -p "$work"
ensure_sources
(cd "$work" && apt-get source -q --download-only gmp mpfr4 && dpkg-source -q -x gmp_*.dsc gmp && dpkg-source -q -x mpfr4_*.dsc mpfr)

# The builds' chatter goes to a log, shown only when a step fails.
quietly() { "$@" >>"$log" 2>&1 || { tail -40 "$log" >&2; return 1; }; }

# Exceptions pass through GMP's C++ classes, as through the core. Optimised
# for size: the page carries both libraries' code, two thirds of it, and the
# core asks MPFR for a few hundred bits at most, where GMP's FFT
# multiplication never starts. Without both the page misses its size goal
# (150 KB gzipped); the results are the same bits.
export CFLAGS="-Os" CXXFLAGS="-Os -fexceptions"
echo "-- GMP for WebAssembly"
cd "$work/gmp"
# Debian's source leaves out the manual, but configure still names its folder.
if [ ! -f doc/Makefile.in ]; then
  mkdir -p doc
  printf 'all install install-data install-exec uninstall check installcheck clean distclean mostlyclean maintainer-clean info dvi pdf ps html tags ctags distdir:\n' >doc/Makefile.in
fi
quietly emconfigure ./configure --host=none --prefix="$prefix" --disable-assembly --disable-shared --enable-cxx --disable-fft ABI=standard
quietly emmake make -j"$jobs"
quietly emmake make install

echo "-- MPFR for WebAssembly"
cd "$work/mpfr"
quietly emconfigure ./configure --host=none --prefix="$prefix" --disable-shared --with-gmp="$prefix"
quietly emmake make -j"$jobs"
quietly emmake make install

rm -rf "$work"
touch "$prefix/.complete"
echo "-- GMP and MPFR for WebAssembly in $prefix"
