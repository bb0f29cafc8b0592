# SPDX-License-Identifier: GPL-3.0-or-later
# The commands a newcomer needs; each installs what is missing first. On a
# machine without make, ./dev.sh installs it and runs the same targets.
# Every build folder is configured through a preset of CMakePresets.json.
BUILD_DIR ?= build
PACKAGE_BUILD_DIR ?= build-package
# A first build for running only needs no test libraries; a build folder
# that `make test` or `make check` already set up keeps its tests.
CONFIGURE = [ -f $(BUILD_DIR)/CMakeCache.txt ] || cmake --preset default -B $(BUILD_DIR)

.PHONY: deps deps-product build run check test package dist bench arm64 web bench-web
deps:
	bash tools/install-deps.sh

deps-product:
	bash tools/install-deps.sh product

build: deps-product
	$(CONFIGURE)
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/ui/orbisan

# The developer's quick loop: the unit and window tests only.
check:
	bash tools/install-deps.sh product tests differential
	BUILD_DIR=$(BUILD_DIR) bash tools/quick-check.sh

test: deps
	BUILD_DIR=$(BUILD_DIR) bash tools/test-all.sh

# The Debian package, built as a distribution builds one, in its own folder.
package: deps-product
	bash tools/install-deps.sh packaging release
	bash tools/build-package.sh $(PACKAGE_BUILD_DIR)

# The release tarball of the last commit, orbisan-<version>.tar.gz, and the
# web page beside it, orbisan-<version>.html.
dist: deps-product web
	bash tools/install-deps.sh release
	$(CONFIGURE)
	ORBISAN_PAGE=$(CURDIR)/build-web/web/orbisan.html cmake --build $(BUILD_DIR) --target dist

bench: deps
	bash bench/run.sh

# The arm64 build from end to end on this amd64 machine: adds the arm64
# architecture to dpkg, cross-builds into build-arm64/ and runs the tests
# and the program under qemu.
arm64:
	bash tools/arm64/run.sh

# The calculator as one web page, build-web/web/orbisan.html, and the core's
# tests for WebAssembly; GMP and MPFR for it are built from Debian's sources
# the first time.
web:
	bash tools/install-deps.sh web
	bash tools/web/build.sh

# The page's speed and size in headless Chromium from file://.
bench-web: web
	bash bench/web/run.sh
