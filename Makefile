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

# The program on its default project. Without a display: the sun chart of the default
# project for today into out/, and sunrise and sunset.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD_DIR)/heliora; \
	else \
		echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): writing out/sun.png and out/sun.pdf instead."; \
		mkdir -p out && \
		$(BUILD_DIR)/heliora-cli render --chart sun --out out/sun.png && \
		$(BUILD_DIR)/heliora-cli render --chart sun --out out/sun.pdf && \
		$(BUILD_DIR)/heliora-cli sunrise; \
	fi

bench: build
	$(BUILD_DIR)/bench/heliora_bench

clean:
	rm -rf $(BUILD_DIR)
