# SPDX-License-Identifier: GPL-3.0-or-later
# GMP and MPFR for WebAssembly, built once per build folder from Debian's
# source packages (tools/web/build-deps.sh, about ten minutes the first time)
# and found through their pkg-config files like Debian's own.
set(ORBISAN_WEB_DEPS ${CMAKE_BINARY_DIR}/deps CACHE PATH "GMP and MPFR built for WebAssembly")
if(NOT EXISTS ${ORBISAN_WEB_DEPS}/.complete)
  message(STATUS "Building GMP and MPFR for WebAssembly into ${ORBISAN_WEB_DEPS}")
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/tools/web/build-deps.sh ${ORBISAN_WEB_DEPS}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "GMP and MPFR for WebAssembly did not build")
  endif()
endif()
set(ENV{PKG_CONFIG_LIBDIR} ${ORBISAN_WEB_DEPS}/lib/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})
# The toolchain confines every search to emscripten's own sysroot.
list(APPEND CMAKE_FIND_ROOT_PATH ${ORBISAN_WEB_DEPS})

if(ORBISAN_BUILD_TESTS)
  # Debian's googletest package holds its sources, built here for WebAssembly.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  # It names its own targets GTest::gtest and GTest::gtest_main, as
  # find_package(GTest) does.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
