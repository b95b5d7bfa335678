# Drives CMake into build/. `make run` builds and samples once; `make test` runs every test.
BUILD ?= build
GENERATOR := $(if $(shell command -v ninja),-G Ninja,)
JOBS := $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
# The machine the Linux build emulates for `make run`; the macOS build reads the real one.
MACHINE ?= profiles/example-with-fans.profile

PREFIX ?= /usr/local

# C and C++ sources of ours, for format and lint.
SOURCES = $(shell find src tests bench fuzz -name '*.cpp' -o -name '*.h' -o -name '*.c' 2>/dev/null)
LINT_SOURCES = $(shell find src -name '*.cpp')

.PHONY: all build run test install format format-check lint clean bench

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	VELMORIN_TEMPS_MACHINE=$(MACHINE) $(BUILD)/velmorin-temps --once

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

lint: build
	clang-tidy -p $(BUILD) --quiet $(LINT_SOURCES)

# A Release build of its own with the benchmarks: the sample cycle, then the plugin against a
# minimal program of the same protocol as whole processes. Needs Google Benchmark.
BENCH_BUILD ?= build-bench
bench:
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVT_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/cycle_bench $(BENCH_FLAGS)
	$(BENCH_BUILD)/bench/compare $(BENCH_BUILD)/velmorin-temps $(BENCH_BUILD)/bench/minimal \
	  --frame $(BENCH_BUILD)/bench/minimal-frame --profile profiles/macbook-air-m2.profile

# Reliability (docs/reliability.md): the whole suite in the normal build and again in an
# AddressSanitizer and UndefinedBehaviorSanitizer build (clang, build-asan/), then every fuzzer
# for FUZZ_SECONDS (default 60). `make soak` runs the long soak, SOAK_CYCLES sample cycles.
.PHONY: check fuzz soak
ASAN_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
SOAK_CYCLES ?= 100000

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DVT_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)

check: test $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
	fuzz/run.sh

fuzz:
	fuzz/run.sh

soak: build
	VT_SOAK_CYCLES=$(SOAK_CYCLES) $(BUILD)/tests/unit_tests --gtest_filter='Soak.*'

clean:
	rm -rf $(BUILD)
