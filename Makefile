# The front door. `make test` installs what is missing, builds and runs every test.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

BUILD_PACKAGES := cmake make g++ libgtest-dev googletest libcli11-dev valgrind
# Failed system calls injected into kesmora-patch, in the native tests.
RELIABILITY_PACKAGES := strace
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 wine64
# The dialog's end-to-end tests: a virtual X server, and Wine's fonts to draw the dialog with.
E2E_PACKAGES := xvfb fonts-wine

VERSION := $(shell sed -n 's/^project.KesmoraPatcher VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
DIST_ZIP := dist/KesmoraPatcher-$(VERSION)-win64.zip

FUZZ_PACKAGES := clang libclang-rt-14-dev llvm-14
# Seconds per fuzz target: a smoke run in `make test`, a long run in `make fuzz`.
FUZZ_SMOKE_SECONDS ?= 60
FUZZ_SECONDS ?= 600

.PHONY: all build native windows sanitize fuzz-build fuzz test test-native test-sanitize test-fuzz \
	test-windows deps deps-windows deps-fuzz demo bench screenshot dist icon clean

all: build

deps:
	@tools/install-deps $(BUILD_PACKAGES) $(RELIABILITY_PACKAGES)

deps-windows: deps
	@tools/install-deps $(WINDOWS_PACKAGES) $(E2E_PACKAGES)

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

# Speed and memory: the job beside cp, xdelta3 and bspatch, then the readers' micro-benchmarks.
BENCH_PACKAGES := hyperfine xdelta3 bsdiff time libbenchmark-dev
bench: deps
	@tools/install-deps $(BENCH_PACKAGES)
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKESMORA_BENCH=ON -DKESMORA_TESTS=OFF >/dev/null
	cmake --build build/bench -j $(JOBS) --target kesmora-patch make-bench-case readers_bench
	bench/run-bench build/bench build/bench
	build/bench/bench/readers_bench

# The README's picture of the dialog, as the end-to-end tests see it under Xvfb.
screenshot: windows
	@tools/install-deps imagemagick
	ctest --preset windows -L e2e
	convert build/win/tests/kesmora-dialog.bmp docs/dialog.png

# What players download: the program and a readme for them, with Windows line ends.
dist: windows
	@tools/install-deps zip binutils-mingw-w64-x86-64
	rm -rf dist/stage && mkdir -p dist/stage
	x86_64-w64-mingw32-strip -o dist/stage/KesmoraPatcher.exe build/win/KesmoraPatcher.exe
	sed 's/$$/\r/' docs/player-readme.txt > dist/stage/README.txt
	rm -f $(DIST_ZIP)
	cd dist/stage && zip -q -X ../$(notdir $(DIST_ZIP)) KesmoraPatcher.exe README.txt
	rm -rf dist/stage
	@echo "$(DIST_ZIP)"

# Redraws the program's icon from the picture in tools/make-icon.
icon:
	@tools/install-deps python3
	tools/make-icon ui/win32/kesmora_patcher.ico

clean:
	rm -rf build dist
