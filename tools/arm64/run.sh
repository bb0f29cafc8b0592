#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The arm64 build from end to end on an amd64 Debian 12 machine: adds the
# arm64 architecture to dpkg and installs Debian's cross compiler, arm64
# libraries and qemu's user-mode emulator; cross-builds everything with the
# tests into build-arm64/; runs the unit, offscreen window and differential
# tests and the fuzz corpus through qemu; compares what the window would
# show for a million random entries per calculation with an amd64 build, and
# the arm64 orbisan-table's texts for a million random cases with them;
# drives the arm64 program on a private X server; builds the arm64 Debian
# package and checks the program inside it the same way.
# Needs root or sudo for the installation, as ./dev.sh test does.
#
# Long double arithmetic is about thirty times slower under the emulator, so
# the differential test runs ORBISAN_DIFF_CASES (10000) cases per function
# here; the amd64 builds run the full counts. The cosine and the tangent with
# the hand-over to MPFR forced run their full 100,000 here too: MPFR's
# integer arithmetic costs little under the emulator. The monkey test stays on
# amd64 too: one seed takes over six minutes under qemu.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
. tools/lib.sh
build=${ARM64_BUILD_DIR:-build-arm64}
jobs=$(nproc)
export ORBISAN_DIFF_CASES=${ORBISAN_DIFF_CASES:-10000}
display_cases=${DISPLAY_CASES:-1000000}
started=$SECONDS

step() { echo "== arm64: $* ($((SECONDS - started)) s)"; }
fail() { echo "arm64: $*" >&2; exit 1; }

[ "$(dpkg --print-architecture)" = amd64 ] || fail "this cross build runs on an amd64 Debian machine"

step "packages"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding the arm64 architecture to dpkg"
  as_root dpkg --add-architecture arm64
fi
# An arm64 library must have the very version of its amd64 twin ("Multi-Arch:
# same"), so apt may upgrade installed amd64 packages to the archive's
# current versions, libc6 among them. g++-multilib would remove the cross
# compiler; nothing here installs it.
bash tools/install-deps.sh "$root/tools/arm64/deps.txt"

step "build"
cmake --preset arm64 -B "$build"
cmake --build "$build" --parallel "$jobs"
file -b "$build/ui/orbisan" | grep -q 'ARM aarch64' || fail "$build/ui/orbisan is not an arm64 program"

cd "$build"
step "unit and offscreen window tests under qemu"
ctest --output-on-failure --no-tests=error -j"$jobs" -L quick
step "differential tests under qemu, $ORBISAN_DIFF_CASES cases per function, and the fuzz corpus"
ctest --output-on-failure --no-tests=error -j"$jobs" -L differential
ctest --output-on-failure --no-tests=error -j"$jobs" -R '^fuzz_corpus_'
cd "$root"

# The same random entries through the arm64 build and an amd64 build of this
# tree, which uses the x87 unit: every text the window would show, and each
# result's double, must be the same.
step "display texts and result bits of $display_cases random entries per calculation, arm64 against amd64"
host="$build/amd64-reference"
cmake --preset core -B "$host" >/dev/null
cmake --build "$host" --parallel "$jobs" --target display_texts
# Compared by checksum: the texts run to hundreds of megabytes.
amd64_texts() { "$host/tests/display/display_texts" "$display_cases" 20261216 bits; }
arm64_texts() { qemu-aarch64-static "$build/tests/display/display_texts" "$display_cases" 20261216 bits; }
amd64_sum=$(amd64_texts | sha256sum)
arm64_sum=$(arm64_texts | sha256sum)
if [ "$amd64_sum" != "$arm64_sum" ]; then
  diff <(amd64_texts) <(arm64_texts) | head -20 >&2 || true
  fail "the arm64 build shows other texts or results than the amd64 build"
fi
echo "$(amd64_texts | wc -l) lines of entries, display texts and result bits identical"

# The window's texts for whole cases, from the amd64 harness, which the
# lines above tie to the arm64 one, against the arm64 orbisan-table.
step "orbisan-table under qemu against the window's texts, $display_cases random cases"
bash tests/display/compare_table.sh "$display_cases" "$host/tests/display/display_texts" \
  qemu-aarch64-static "$build/table/orbisan-table"

cd "$build"
step "the arm64 program on X11 under qemu"
ctest --output-on-failure --no-tests=error -R '^orbisan_figures_end_to_end$'
cd "$root"

step "Debian package"
rm -f "$build"/orbisan_*.deb
(cd "$build" && cpack -G DEB)
deb=$(the_one_file "orbisan_<version>_arm64.deb in $build" "$build"/orbisan_*_arm64.deb)
[ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ] || fail "$deb is not for arm64"
bash "$root/tools/package-depends.sh" "$deb" || fail "the package's dependencies are incomplete"
# apt resolves the package's dependencies among the arm64 packages without
# installing anything.
simulated=$(apt-get install --simulate "$deb" 2>&1) || { echo "$simulated" >&2; fail "apt cannot install $deb"; }
grep -q '^Conf orbisan:arm64 ' <<<"$simulated" || { echo "$simulated" >&2; fail "apt would not install $deb as arm64"; }
unpacked="$build/package-check"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
file -b "$unpacked/usr/bin/orbisan" | grep -q 'ARM aarch64' || fail "the packaged program is not an arm64 program"
bash tools/x-session.sh /usr/bin/python3 packaging/desktop-tests/figures_test.py \
  "$unpacked/e2e" qemu-aarch64-static "$unpacked/usr/bin/orbisan"

step "passed"
echo "arm64: built, tested under qemu and packaged in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s;" \
  "the window showing 2938: $build/ui/e2e/figures/window-2938.png; the package: $deb"
