# SPDX-License-Identifier: GPL-3.0-or-later
# WebAssembly with Debian's emscripten (cmake --preset web; ./dev.sh web).
# Programs run under node, tests included. GMP and MPFR come from
# cmake/web-deps.cmake, built from Debian's sources into the build folder.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# An arithmetic fault is a C++ exception; emscripten's default would abort at
# the first one. Node 18 and later have fetch(), which the generated loader
# would use on a file path: programs compile their WebAssembly synchronously
# instead. The page sets its own options (web/CMakeLists.txt) and loads its
# WebAssembly through its own loader (web/loader.js).
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0")
