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

.PHONY: all build run test install format format-check lint clean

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

clean:
	rm -rf $(BUILD)
