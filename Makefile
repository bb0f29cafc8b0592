# The commands a newcomer needs; each installs what is missing first. On a
# machine without make, ./dev.sh installs it and runs the same targets.
BUILD_DIR ?= build
# A first build for running only needs no test libraries; a build directory
# that `make test` or `make check` already set up keeps its tests.
FIRST_CONFIGURE = $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DORBISAN_BUILD_TESTS=OFF)

.PHONY: deps deps-product build run check test package bench arm64
deps:
	bash tools/install-deps.sh

deps-product:
	bash tools/install-deps.sh product

build: deps-product
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(FIRST_CONFIGURE)
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/ui/orbisan

# The developer's quick loop: the unit and window tests only.
check:
	bash tools/install-deps.sh product tests differential
	BUILD_DIR=$(BUILD_DIR) bash tools/quick-check.sh

test: deps
	BUILD_DIR=$(BUILD_DIR) bash tools/test-all.sh

package: build
	bash tools/install-deps.sh packaging
	cd $(BUILD_DIR) && cpack -G DEB

bench: deps
	bash bench/run.sh

# The arm64 build from end to end on this amd64 machine: adds the arm64
# architecture to dpkg, cross-builds into build-arm64/ and runs the tests
# and the program under qemu.
arm64:
	bash tools/arm64/run.sh
