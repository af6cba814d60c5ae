# Heliora: every target installs what it needs, configures and builds first.
SHELL := /bin/bash
BUILD_DIR ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release
SANITIZE_DIR ?= build-sanitize
CLANG_DIR ?= build-clang
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_HARNESSES = project project_load horizon spa_table numbers sites cli_args weather
FUZZ_MAX_LEN ?= 65536
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

.PHONY: all deps configure build test run bench python screenshots fuzz test-sanitize test-clang clean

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
	set -o pipefail; $(BUILD_DIR)/bench/heliora_bench | PYTHONPATH=$(BUILD_DIR)/python /usr/bin/python3 bench/python_overhead.py

# The guide's pictures of every window into docs/images.
screenshots: build
	./scripts/screenshots $(BUILD_DIR) docs/images

# The heliora Python module into $(BUILD_DIR)/python/heliora: PYTHONPATH=$(BUILD_DIR)/python.
python: configure
	cmake --build $(BUILD_DIR) --target python

# The whole suite built with clang in Release, as a user's build may be: the compiler's own
# code generation is tested, not only under the sanitizers.
test-clang: deps
	cmake -S . -B $(CLANG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DHELIORA_BENCH=OFF -DHELIORA_MAN_PAGES=OFF \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(CLANG_DIR)
	ctest --test-dir $(CLANG_DIR) --output-on-failure

# The whole suite built with clang under AddressSanitizer, UndefinedBehaviorSanitizer and
# leak detection; the first report fails the run.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHELIORA_BENCH=OFF -DHELIORA_MAN_PAGES=OFF -DHELIORA_PYTHON=OFF \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_DIR)
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure

# Each libFuzzer harness for FUZZ_SECONDS under AddressSanitizer and UndefinedBehaviorSanitizer,
# starting from its seeds; new inputs collect in the build folder, not in the repository.
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHELIORA_FUZZ=ON -DHELIORA_BENCH=OFF -DHELIORA_PYTHON=OFF \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS) -fsanitize=fuzzer-no-link" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(FUZZ_DIR) --target fuzzers
	@for harness in $(FUZZ_HARNESSES); do \
		mkdir -p $(FUZZ_DIR)/corpus/$$harness $(FUZZ_DIR)/findings && \
		seeds="tests/fuzz/corpus/$$harness" && \
		if [ -d tests/fuzz/regressions/$$harness ]; then seeds="$$seeds tests/fuzz/regressions/$$harness"; fi && \
		dict="" && \
		if [ -f tests/fuzz/dictionaries/$$harness.dict ]; then dict="-dict=tests/fuzz/dictionaries/$$harness.dict"; fi && \
		echo "== $$harness" && \
		ASAN_OPTIONS=detect_leaks=1 $(FUZZ_DIR)/tests/fuzz/fuzz_$$harness -max_total_time=$(FUZZ_SECONDS) \
			-max_len=$(FUZZ_MAX_LEN) $$dict \
			-print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/findings/$$harness- \
			$(FUZZ_DIR)/corpus/$$harness $$seeds > $(FUZZ_DIR)/$$harness.log 2>&1; \
		status=$$?; \
		grep -E "DONE|stat::number_of_executed_units|ERROR|invariant|SUMMARY|Test unit written" $(FUZZ_DIR)/$$harness.log; \
		if [ $$status -ne 0 ]; then tail -n 30 $(FUZZ_DIR)/$$harness.log; exit 1; fi; \
	done

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(CLANG_DIR) $(FUZZ_DIR)
