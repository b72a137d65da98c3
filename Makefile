# The front door. `make test` installs what is missing, builds and runs every test.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

BUILD_PACKAGES := cmake make g++ libgtest-dev googletest
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 wine64

.PHONY: all build native windows sanitize test test-native test-sanitize test-windows deps deps-windows clean

all: build

deps:
	@tools/install-deps $(BUILD_PACKAGES)

deps-windows: deps
	@tools/install-deps $(WINDOWS_PACKAGES)

native: deps
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS)

sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)

windows: deps-windows
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

build: native windows

test-native: native
	ctest --preset native -j $(JOBS)

test-sanitize: sanitize
	ctest --preset sanitize -j $(JOBS)

test-windows: windows
	tools/with-wine ctest --preset windows -j $(JOBS)

test: test-native test-sanitize test-windows

clean:
	rm -rf build dist
