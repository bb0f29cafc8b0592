# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds for 64-bit Arm on a Debian amd64 machine with the arm64
# architecture added (dpkg --add-architecture arm64): Debian's cross compiler
# (crossbuild-essential-arm64), the arm64 libraries beside the amd64 ones
# under /usr/lib/aarch64-linux-gnu, and qemu-user-static to run the results.
#   cmake --preset arm64      (CMakePresets.json names this file)
# ./dev.sh arm64 installs all of it and runs every step.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Multiarch instead of a sysroot: find_package and find_library look in
# /usr/lib/aarch64-linux-gnu and never at the amd64 libraries beside it.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The arm64 Qt packages name the amd64 moc, uic and rcc (they are
# Multi-Arch: foreign), so nothing more is needed for Qt.

# pkg-config reads only the arm64 .pc files and the architecture-free ones.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})

# ctest and GoogleTest's test discovery run the arm64 programs through qemu;
# without binfmt_misc nothing else would. No -L: with the arm64 libc6
# installed, qemu finds /lib/ld-linux-aarch64.so.1 itself, and -L
# /usr/aarch64-linux-gnu would pair the cross tool chain's loader with the
# multiarch libc, two glibc builds in one process, which hangs a Qt program
# before its window maps.
find_program(ORBISAN_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ORBISAN_QEMU_AARCH64})
