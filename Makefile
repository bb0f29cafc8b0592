# The commands a newcomer needs; each installs what is missing first.
BUILD_DIR ?= build

.PHONY: deps build run test package bench
deps:
	bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/ui/orbisan

test: deps
	BUILD_DIR=$(BUILD_DIR) bash tools/test-all.sh

package: build
	cd $(BUILD_DIR) && cpack -G DEB

bench: deps
	bash bench/run.sh
