# Drives CMake into build/. `make run` builds and samples once; `make test` runs every test.
BUILD ?= build
GENERATOR := $(if $(shell command -v ninja),-G Ninja,)
JOBS := $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
# The machine the Linux build emulates for `make run`; the macOS build reads the real one.
MACHINE ?= profiles/example-with-fans.profile

.PHONY: all build run test clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	VELMORIN_TEMPS_MACHINE=$(MACHINE) $(BUILD)/velmorin-temps --once

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
