# Heliora: every target installs what it needs, configures and builds first.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps configure build test run bench clean

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

# The default project for today: the site, sunrise and sunset.
run: build
	$(BUILD_DIR)/heliora-cli site

bench: build
	$(BUILD_DIR)/bench/heliora_bench

clean:
	rm -rf $(BUILD_DIR)
