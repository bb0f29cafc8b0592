# The two commands a newcomer needs; both install what is missing first.
BUILD_DIR ?= build

.PHONY: deps build run test
deps:
	bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/ui/orbisan

test: deps
	BUILD_DIR=$(BUILD_DIR) bash tools/test-all.sh
