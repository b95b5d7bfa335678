# Drives CMake. `make run` builds the plugin alone and samples once; `make test` builds
# everything and runs every test. STANDIN=1 builds against the emulated Mac in build-standin/:
# on macOS that is the build in which the whole suite, the benchmarks and the soak run;
# elsewhere the emulated Mac is the only platform and the switch changes only the folder.
MACOS := $(filter Darwin,$(shell uname -s))
ifeq ($(STANDIN),1)
BUILD ?= build-standin
ASAN_BUILD ?= build-standin-asan
PLATFORM_FLAGS := -DVT_STANDIN=ON
endif
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
SOAK_CYCLES ?= 100000
# Whether the build emulates a Mac: always off macOS, on macOS with STANDIN=1.
EMULATED := $(if $(MACOS),$(filter 1,$(STANDIN)),1)

GENERATOR := $(if $(shell command -v ninja),-G Ninja,)
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
# The machine the emulating build samples for `make run` and records for `make record`. A
# build against the real machine reads the Mac and is given no profile.
MACHINE ?= profiles/example-with-fans.profile
MACHINE_ENV = $(if $(EMULATED),VELMORIN_TEMPS_MACHINE=$(MACHINE) )

PREFIX ?= /usr/local

# C and C++ sources of ours, for format. `make lint` takes those of src/ that the build
# compiles (tools/lint.sh).
SOURCES = $(shell find src tests bench fuzz -name '*.cpp' -o -name '*.h' -o -name '*.c' 2>/dev/null)

.PHONY: all build plugin programs run record test install format format-check lint clean bench \
  check fuzz soak dist fleet-bench

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) $(PLATFORM_FLAGS) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The plugin alone: no test framework needed.
plugin: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target velmorin-temps

run: plugin
	$(MACHINE_ENV)$(BUILD)/velmorin-temps --once

# The plugin and the recorder (and the exporter, where its libraries are found), what
# `make install` installs.
programs: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target installed-programs

# This Mac (in the emulating build, MACHINE) written as a profile.
RECORDING ?= my-mac.profile
record: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target velmorin-temps-record
	$(MACHINE_ENV)$(BUILD)/velmorin-temps-record -o $(RECORDING)
	@echo "record: wrote $(RECORDING)"

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Stripped: the build leaves that to whoever installs (Homebrew, for one, keeps the symbols).
install: programs
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The release of HEAD (tools/dist.cmake): DIST_DIR/velmorin-temps-VERSION.tar.gz and its .sha256,
# the version project()'s in CMakeLists.txt, and the Homebrew formula for that tarball in
# FORMULA_DIR (Formula/, the layout of a tap). The repository's public address is not settled:
# VT_HOMEPAGE and VT_DIST_URL (the folder the tarball is published in) default to placeholders.
DIST_DIR ?= dist
FORMULA_DIR ?= Formula
VT_HOMEPAGE ?= https://example.invalid/velmorin-temps
VT_DIST_URL ?= $(VT_HOMEPAGE)/releases/download/v@VERSION@
dist:
	cmake -DSOURCE=. -DDIST_DIR="$(DIST_DIR)" -DFORMULA_DIR="$(FORMULA_DIR)" \
	  -DHOMEPAGE="$(VT_HOMEPAGE)" -DDIST_URL="$(VT_DIST_URL)" -P tools/dist.cmake

NEEDS_CLANG_FORMAT = $(if $(shell command -v clang-format),,$(error $@: clang-format not found (Debian: apt install clang-format; macOS: brew install clang-format)))

format:
	$(NEEDS_CLANG_FORMAT)
	clang-format -i $(SOURCES)

format-check:
	$(NEEDS_CLANG_FORMAT)
	clang-format --dry-run --Werror $(SOURCES)

lint: $(BUILD)/CMakeCache.txt
	@tools/lint.sh $(BUILD)

# A Release build of its own with the benchmarks: the sample cycle, then (Linux, which has
# /proc) the plugin against a minimal program of the same protocol as whole processes.
# Needs Google Benchmark.
ifeq ($(EMULATED),)
bench soak fleet-bench:
	$(error $@: needs the emulating build (make $@ STANDIN=1): it drives the stand-in Mac)
else
bench:
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVT_BENCH=ON \
	  -DBUILD_TESTING=OFF -DVT_STANDIN=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/cycle_bench $(BENCH_FLAGS)
ifeq ($(MACOS),)
	$(BENCH_BUILD)/bench/compare $(BENCH_BUILD)/velmorin-temps $(BENCH_BUILD)/bench/minimal \
	  --frame $(BENCH_BUILD)/bench/minimal-frame --profile profiles/macbook-air-m2.profile
else
	@echo "bench: the process comparison reads /proc and runs on Linux only"
endif

soak: build
	VT_SOAK_CYCLES=$(SOAK_CYCLES) $(BUILD)/tests/unit_tests --gtest_filter='Soak.*'

# A fleet on one Prometheus (tools/fleet_bench.py, docs/performance.md): FLEET_MACS emulated
# Macs (default 100), each its own exporter and plugin of a Release build of its own, and
# Debian's prometheus with the shipped rules, measured for FLEET_SECONDS (default 180).
# FLEET_FLAGS passes more (--interval, --warmup, --profile). Reads /proc: Linux only.
FLEET_BUILD ?= build-fleet
FLEET_MACS ?= 100
FLEET_SECONDS ?= 180
fleet-bench:
ifeq ($(MACOS),)
	cmake -S . -B $(FLEET_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DVT_STANDIN=ON
	cmake --build $(FLEET_BUILD) -j $(JOBS) --target velmorin-temps velmorin-temps-exporter
	python3 tools/fleet_bench.py $(FLEET_BUILD)/velmorin-temps-exporter --macs $(FLEET_MACS) \
	  --seconds $(FLEET_SECONDS) $(FLEET_FLAGS)
else
	@echo "fleet-bench: it reads /proc and runs on Linux only"
endif
endif

# Reliability (docs/reliability.md): the whole suite in the normal build and again in an
# AddressSanitizer and UndefinedBehaviorSanitizer build (clang, build-asan/), then every fuzzer
# for FUZZ_SECONDS (default 60). `make soak` runs the long soak, SOAK_CYCLES sample cycles.
# Apple's clang has neither LeakSanitizer nor libFuzzer: on macOS the sanitizer run is
# without leak detection and the fuzzers are left to Linux. Nor does it check containers there:
# libc++ marks the unused end of a vector's or string's storage for AddressSanitizer only in
# code built with it, and Homebrew's GoogleTest is built without, so a string or vector that
# code of both kinds works on (those the tests and GoogleTest hand each other) reads as a
# container overflow where there is none. Every other check stays on. On Linux GoogleTest and
# the tests use libstdc++, which marks nothing unless asked to.
ifeq ($(MACOS),)
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
else
SANITIZER_ENV = ASAN_OPTIONS=detect_container_overflow=0:halt_on_error=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
endif

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DVT_SANITIZE=ON $(PLATFORM_FLAGS) \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)

check: test $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
ifeq ($(MACOS),)
	fuzz/run.sh
else
	@echo "check: fuzzers skipped: they need libFuzzer, which Apple's clang lacks (Linux only)"
endif

# The long run (docs/reliability.md): one target after the other over FUZZ_LONG_CORES cores
# (default: all), each until FUZZ_LONG_RUNS executions (default 10,000,000) or
# FUZZ_LONG_SECONDS seconds (default 3600).
.PHONY: fuzz-long
ifeq ($(MACOS),)
fuzz:
	fuzz/run.sh
fuzz-long:
	fuzz/run.sh --long
else
fuzz fuzz-long:
	$(error $@: Linux only: the fuzzers need libFuzzer, which Apple's clang lacks)
endif

clean:
	rm -rf $(sort build build-asan build-standin build-standin-asan build-fuzz build-bench \
	  build-fleet $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FLEET_BUILD))
