# The front door. `make test` installs what is missing, builds and runs every test.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

BUILD_PACKAGES := cmake make g++ libgtest-dev googletest libcli11-dev valgrind
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 wine64
FUZZ_PACKAGES := clang libclang-rt-14-dev llvm-14
# Seconds per fuzz target: a smoke run in `make test`, a long run in `make fuzz`.
FUZZ_SMOKE_SECONDS ?= 60
FUZZ_SECONDS ?= 600

.PHONY: all build native windows sanitize fuzz-build fuzz test test-native test-sanitize test-fuzz \
	test-windows deps deps-windows deps-fuzz demo clean

all: build

deps:
	@tools/install-deps $(BUILD_PACKAGES)

deps-windows: deps
	@tools/install-deps $(WINDOWS_PACKAGES)

deps-fuzz: deps
	@tools/install-deps $(FUZZ_PACKAGES)

native: deps
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS)

sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)

windows: deps-windows
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

fuzz-build: deps-fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

build: native windows

# The fuzz targets one after the other, $(FUZZ_SECONDS) s each; fails on any finding.
fuzz: fuzz-build
	tools/run-fuzzers $(FUZZ_SECONDS)

test-native: native
	ctest --preset native -j $(JOBS)

test-sanitize: sanitize
	ctest --preset sanitize -j $(JOBS)

test-fuzz: fuzz-build
	tools/run-fuzzers $(FUZZ_SMOKE_SECONDS)

test-windows: windows
	tools/with-wine ctest --preset windows -j $(JOBS)

test: test-native test-sanitize test-fuzz test-windows

# A fresh sample game folder in build/demo, patched by the command-line front end.
DEMO := build/demo
demo: deps
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS) --target kesmora-patch make-sample-game
	@rm -rf $(DEMO) && mkdir -p $(DEMO)
	@build/native/sample/make-sample-game $(DEMO)
	@echo '$$ cd $(DEMO) && kesmora-patch --edition auto --resolution 1280x1024 --slow-world-map'
	@cd $(DEMO) && ../native/kesmora-patch --edition auto --resolution 1280x1024 --slow-world-map
	@echo "$$(cd $(DEMO) && cmp -l Kesmora.exe Kesmora.exe.000.exe | wc -l) bytes differ between" \
	      "$(DEMO)/Kesmora.exe and $(DEMO)/Kesmora.exe.000.exe."

clean:
	rm -rf build dist
