# The front door. `make test` installs what is missing, builds and runs every test.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

BUILD_PACKAGES := cmake make g++ libgtest-dev googletest libcli11-dev valgrind
# The catalogues of po/: msgfmt compiles them into every program; xgettext and msgmerge keep
# them current (docs/translating.md).
BUILD_PACKAGES += gettext
# The players' readme in each language of po/readme/: po4a keeps its catalogues and writes it.
BUILD_PACKAGES += po4a
# Failed system calls injected into kesmora-patch, in the native tests.
RELIABILITY_PACKAGES := strace
# The Windows programs' compiler, for the development builds and the releases.
MINGW_PACKAGES := g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
WINDOWS_PACKAGES := $(MINGW_PACKAGES) wine64
# The dialog's end-to-end tests: a virtual X server, and Wine's fonts to draw the dialog with.
E2E_PACKAGES := xvfb fonts-wine
# Names in any script under Wine: the Big5 locale is built from the locales' sources.
E2E_PACKAGES += locales
# Chinese under Wine: a font with Latin and Han letters behind "MS Shell Dlg" in a zh_TW locale, as
# Windows has one there; without it Wine falls back to a font that has no Latin letters.
E2E_PACKAGES += fonts-wqy-microhei
# kesmora-patch's manual page, written from its --help, and the tests that read it.
MANUAL_PACKAGES := help2man man-db

VERSION := $(shell sed -n 's/^project.KesmoraPatcher VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
DIST_ZIP := dist/KesmoraPatcher-$(VERSION)-win64.zip

FUZZ_PACKAGES := clang libclang-rt-14-dev llvm-14
# Seconds per fuzz target: a smoke run in `make test`, a long run in `make fuzz`.
FUZZ_SMOKE_SECONDS ?= 60
FUZZ_SECONDS ?= 600

.PHONY: all build native windows sanitize fuzz-build fuzz test test-native test-sanitize test-fuzz \
	test-windows deps deps-windows deps-fuzz demo bench screenshot dist icon clean \
	check-hardening web test-web deps-web-test web-screenshot bench-web \
	deps-release release-linux release-windows dist-windows dist-linux dist-web \
	check-reproducible check-dist test-release install uninstall update-pot update-po check-po

all: build

deps:
	@tools/install-deps $(BUILD_PACKAGES) $(MANUAL_PACKAGES) $(RELIABILITY_PACKAGES)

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

# A test that fails under Wine runs once more: Wine under a full machine's load now and then
# loses a window or a process start, which says nothing of the programs. A fault of theirs
# fails both times.
test-windows: windows
	tools/with-wine ctest --preset windows -j $(JOBS) --repeat until-pass:2

# Every test: native, sanitized, fuzzed, under Wine, the programs' defences, the page in three
# browser engines, and the release archives built twice and checked.
test: test-native test-sanitize test-fuzz test-windows check-hardening test-web test-release

# The defences of every program built here, read from the programs: checksec for the Linux one,
# MinGW's objdump and pesec (pev) for the Windows ones. test-release reads the released ones.
HARDENING_PACKAGES := checksec pev
check-hardening: native windows
	@tools/install-deps $(HARDENING_PACKAGES)
	tools/check-hardening build/native/kesmora-patch build/win/KesmoraPatcher.exe \
		build/win/kesmora-patch.exe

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

# Speed and memory: the job beside cp, xdelta3 and bspatch, then the readers' micro-benchmarks,
# then the page in each browser engine (bench-web).
# Once on the disk and once on a tmpfs, where a sync costs nothing.
BENCH_PACKAGES := hyperfine xdelta3 bsdiff time libbenchmark-dev
BENCH_CONFIGURE := cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKESMORA_BENCH=ON \
	-DKESMORA_TESTS=OFF
bench: deps
	@tools/install-deps $(BENCH_PACKAGES)
	$(BENCH_CONFIGURE) >/dev/null
	cmake --build build/bench -j $(JOBS) --target kesmora-patch make-bench-case readers_bench
	bench/run-bench build/bench build/bench disk
	if [ -d /dev/shm ]; then TMPDIR=/dev/shm bench/run-bench build/bench build/bench tmpfs; fi
	build/bench/bench/readers_bench
	@$(MAKE) bench-web

# The page kesmora-patcher.html: the core as WebAssembly and the page, in one offline file.
WEB_PACKAGES := emscripten python3
# The page's tests drive it in Chromium (Selenium), Firefox ESR (puppeteer-core over WebDriver
# BiDi, with Node.js) and WebKitGTK (Selenium and WebKitWebDriver, on a virtual X display), and
# hold it against the native programs; locales holds the sources of the locales that the tests
# make for WebKitGTK's preferred languages.
WEB_TEST_PACKAGES := chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver \
	xvfb nodejs locales
WEB_NODE_MODULES := tests/web/node_modules/.package-lock.json

web: deps
	@tools/install-deps $(WEB_PACKAGES)
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)
	@echo build/web/kesmora-patcher.html

# puppeteer-core and axe-core, at the versions of tests/web/package-lock.json, from npm's cache
# when it has them. puppeteer-core downloads no browser; nothing is fetched when the tests run.
deps-web-test:
	@tools/install-deps $(WEB_TEST_PACKAGES)
	@command -v npm >/dev/null || tools/install-deps npm
	@$(MAKE) $(WEB_NODE_MODULES)

$(WEB_NODE_MODULES): tests/web/package.json tests/web/package-lock.json
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefer-offline --no-audit --no-fund

test-web: web native deps-web-test
	tools/with-xvfb /usr/bin/python3 tests/web/page_test.py --page build/web/kesmora-patcher.html \
	  --cli build/native/kesmora-patch --sample-maker build/native/sample/make-sample-game \
	  --dialog-job build/native/tests/dialog-job --screenshots build/web \
	  --versions build/web/browsers.txt
	tools/with-xvfb /usr/bin/python3 tests/web/made_up_catalogue_test.py --source . \
	  --work build/web-made-up-catalogue
	@cat build/web/browsers.txt

# The README's pictures of the page, light and dark, as its tests leave it after a job, and
# docs/page.md's of the page in German.
web-screenshot: test-web
	@tools/install-deps imagemagick
	convert build/web/kesmora-patcher-chromium.png -dither None -colors 64 \
	  PNG8:docs/kesmora-patcher-page.png
	convert build/web/kesmora-patcher-dark.png -dither None -colors 64 \
	  PNG8:docs/kesmora-patcher-page-dark.png
	convert build/web/kesmora-patcher-de.png -dither None -colors 64 \
	  PNG8:docs/kesmora-patcher-page-de.png

# The page in each engine the whole way, from the files handed in to the file offered, on
# targets of 4 MiB to 3 GiB with 200 patch lines each, against kesmora-patch.
bench-web: web deps-web-test
	$(BENCH_CONFIGURE) >/dev/null
	cmake --build build/bench -j $(JOBS) --target kesmora-patch make-bench-case
	tools/with-xvfb bench/web-bench build/web/kesmora-patcher.html build/bench/kesmora-patch \
	  build/bench/bench/make-bench-case build/bench

# The README's pictures of the dialog, as the end-to-end tests see it under Xvfb: on a screen of
# 96 DPI and on one of 144 DPI, and at 96 DPI in each language.
screenshot: windows
	@tools/install-deps imagemagick
	tools/with-wine ctest --preset windows -L e2e
	convert build/win/tests/kesmora-dialog.bmp docs/dialog.png
	convert build/win/tests/kesmora-dialog-144dpi.bmp docs/dialog-144dpi.png
	for language in de fr zh_TW; do \
		convert build/win/tests/kesmora-dialog-$$language.bmp docs/dialog-$$language.png || exit; \
	done

# Redraws the program's icon from the picture in tools/make-icon.
icon:
	@tools/install-deps python3
	tools/make-icon ui/win32/kesmora_patcher.ico

clean:
	rm -rf build dist

# The catalogues (docs/translating.md). The template holds the texts marked N_() in the files
# that po/POTFILES names.
POT := po/kesmora-patcher.pot

update-pot: deps
	cmake -DXGETTEXT=xgettext -DSOURCE_DIR=. -DVERSION=$(VERSION) -DOUTPUT=$(POT) \
		-P cmake/MakeTemplate.cmake

# Every catalogue brought up to the template: new texts untranslated, changed ones fuzzy. The
# readme's template and catalogues (po/readme/) likewise, from docs/player-readme.txt.
README_PO4A := po/readme/po4a.cfg
update-po: update-pot
	for po in po/*.po; do msgmerge --quiet --update --backup=none $$po $(POT) || exit; done
	po4a --no-translations --force $(README_PO4A)
	@$(MAKE) check-po

# Each catalogue as the build checks it (msgfmt, then the order of its conversions), and how
# much of it is translated.
check-po: deps
	@for po in po/*.po; do \
		printf '%s: ' $$po; \
		msgfmt --check-format --check --statistics -o /dev/null $$po 2>&1 || exit; \
		cmake -DPO=$$po -P cmake/CheckPoFormats.cmake || exit; \
	done
	@for po in po/readme/*.po; do \
		printf '%s: ' $$po; \
		msgfmt --check --statistics -o /dev/null $$po 2>&1 || exit; \
	done

# Releases anyone can repeat bit for bit. Every date in them is the last commit's time; the
# programs are built in Release folders of their own, without tests and without build paths.
# osslsigncode and minisign sign a release when a maintainer gives the keys (below), and the
# release tests sign one with throw-away keys that openssl and minisign make.
RELEASE_PACKAGES := $(MINGW_PACKAGES) zip unzip file git osslsigncode minisign openssl
RELEASE_EPOCH := $(or $(shell git log -1 --format=%ct 2>/dev/null), \
	$(shell stat -c %Y CMakeLists.txt))
RELEASE_CMAKE := -DCMAKE_BUILD_TYPE=Release -DKESMORA_TESTS=OFF -DKESMORA_REPRODUCIBLE=ON
RELEASE_LINUX := build/release-linux
RELEASE_WINDOWS := build/release-win
DIST_TARBALL := dist/kesmora-patch-$(VERSION)-linux-x86_64.tar.gz
# Everything SHA256SUMS vouches for; another archive joins with `DIST_FILES +=` and a rule.
DIST_FILES := $(DIST_ZIP) $(DIST_TARBALL)
DIST_STAGE := build/dist-stage
PREFIX ?= /usr/local

dist release-linux release-windows dist-windows dist-linux install: \
	export SOURCE_DATE_EPOCH = $(RELEASE_EPOCH)

deps-release: deps
	@tools/install-deps $(RELEASE_PACKAGES)

# The static Linux kesmora-patch (it runs on any x86-64 distribution) and its manual page.
release-linux: deps
	cmake -S . -B $(RELEASE_LINUX) $(RELEASE_CMAKE) -DKESMORA_STATIC=ON >/dev/null
	cmake --build $(RELEASE_LINUX) -j $(JOBS) --target kesmora-patch kesmora-patch-manual

release-windows: deps-release
	cmake -S . -B $(RELEASE_WINDOWS) --toolchain cmake/mingw-w64-x86_64.cmake $(RELEASE_CMAKE) \
		>/dev/null
	cmake --build $(RELEASE_WINDOWS) -j $(JOBS) --target KesmoraPatcher kesmora-patch

# What players download, in dist/: the Windows zip, the Linux tarball, the page and SHA256SUMS.
DIST_PAGE := dist/kesmora-patcher-$(VERSION).html
DIST_FILES += $(DIST_PAGE)

# Signing, when a maintainer gives the keys (docs/releases.md): SIGN_CERT and SIGN_KEY sign both
# Windows programs with Authenticode, SIGN_SUMS_KEY (a minisign secret key) signs SHA256SUMS
# into SHA256SUMS.minisig. Every signature is dated by the sources, so that the same keys give
# the same bytes. Without them the release is unsigned.
SIGN_CERT ?=
SIGN_KEY ?=
SIGN_SUMS_KEY ?=
SIGN_TIMESTAMP ?=
SIGN_OPTIONS ?=
WINDOWS_PROGRAMS := $(addprefix $(DIST_STAGE)/windows/,KesmoraPatcher.exe kesmora-patch.exe)
SUMS_COMMENT = Kesmora Patcher $(VERSION), SHA256SUMS of the sources of \
	$(shell date -u -d @$(RELEASE_EPOCH) '+%F %T') UTC

dist: dist-windows dist-linux dist-web
	cd dist && sha256sum $(patsubst dist/%,%,$(DIST_FILES)) > SHA256SUMS
	rm -f dist/SHA256SUMS.minisig
	$(if $(SIGN_SUMS_KEY),minisign -S -s "$(SIGN_SUMS_KEY)" -m dist/SHA256SUMS \
		-t "$(SUMS_COMMENT)")
	@ls -l $(DIST_FILES) dist/SHA256SUMS*

# Beside the project's LICENSE, each archive carries in licences/ the licences of the code that
# its programs hold, and the Debian packages of that code with their versions (toolchain.txt):
# docs/licences.md. The page carries its own in a comment (web/CMakeLists.txt).
WINDOWS_LICENCES := gcc-runtime.txt GPL-3.txt mingw-w64.txt CLI11.txt
WINDOWS_TOOLCHAIN := g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
	libcli11-dev
LINUX_LICENCES := gcc-runtime.txt GPL-3.txt glibc.txt LGPL-2.1.txt CLI11.txt
LINUX_TOOLCHAIN := libstdc++-12-dev libgcc-12-dev libc6-dev libcli11-dev

# Both Windows programs, the players' readme in English and in each language of po/readme/,
# and the licences, with Windows line ends.
dist-windows: release-windows
	rm -rf $(DIST_STAGE)/windows dist/KesmoraPatcher-*-win64.zip
	mkdir -p $(DIST_STAGE)/windows/licences dist
	x86_64-w64-mingw32-strip -o $(DIST_STAGE)/windows/KesmoraPatcher.exe \
		$(RELEASE_WINDOWS)/KesmoraPatcher.exe
	x86_64-w64-mingw32-strip -o $(DIST_STAGE)/windows/kesmora-patch.exe \
		$(RELEASE_WINDOWS)/kesmora-patch.exe
	$(if $(SIGN_CERT)$(SIGN_KEY),SIGN_TIMESTAMP='$(SIGN_TIMESTAMP)' SIGN_OPTIONS='$(SIGN_OPTIONS)' \
		tools/sign-programs "$(SIGN_CERT)" "$(SIGN_KEY)" $(WINDOWS_PROGRAMS))
	sed 's/$$/\r/' docs/player-readme.txt > $(DIST_STAGE)/windows/README.txt
	tools/translate-readme $(DIST_STAGE)/windows
	sed 's/$$/\r/' LICENSE > $(DIST_STAGE)/windows/LICENSE.txt
	for licence in $(WINDOWS_LICENCES); do \
		sed 's/$$/\r/' docs/licences/$$licence > $(DIST_STAGE)/windows/licences/$$licence || exit; \
	done
	tools/toolchain-versions $(WINDOWS_TOOLCHAIN) > $(DIST_STAGE)/toolchain-windows.txt
	sed 's/$$/\r/' $(DIST_STAGE)/toolchain-windows.txt > $(DIST_STAGE)/windows/licences/toolchain.txt
	tools/pack-folder $(DIST_STAGE)/windows $(DIST_ZIP)

# One folder: the program, its manual page, its bash completion, a readme and the licences.
LINUX_FOLDER := $(DIST_STAGE)/$(basename $(basename $(notdir $(DIST_TARBALL))))
dist-linux: release-linux
	rm -rf $(LINUX_FOLDER) dist/kesmora-patch-*-linux-x86_64.tar.gz
	mkdir -p $(LINUX_FOLDER)/licences dist
	strip -o $(LINUX_FOLDER)/kesmora-patch $(RELEASE_LINUX)/kesmora-patch
	cp $(RELEASE_LINUX)/kesmora-patch.1 $(LINUX_FOLDER)/
	cp cli/completion.bash $(LINUX_FOLDER)/kesmora-patch.bash
	cp docs/linux-readme.txt $(LINUX_FOLDER)/README
	cp LICENSE $(LINUX_FOLDER)/
	cp $(addprefix docs/licences/,$(LINUX_LICENCES)) $(LINUX_FOLDER)/licences/
	tools/toolchain-versions $(LINUX_TOOLCHAIN) > $(LINUX_FOLDER)/licences/toolchain.txt
	tools/pack-folder $(LINUX_FOLDER) $(DIST_TARBALL)

# The page on its own: one file that any browser opens offline, its licences in a comment.
dist-web: web
	mkdir -p dist
	cp build/web/kesmora-patcher.html $(DIST_PAGE)

# `make dist` twice, from clean clones of the committed HEAD in two temporary folders, and the
# archives compared byte for byte; the first build's dist/ is kept in build/release-check/dist.
check-reproducible: deps-release
	tools/check-reproducible build/release-check

# The archives in DIST_DIR: their contents, their checksums, and the Linux program from the
# tarball on the sample game.
DIST_DIR ?= dist
check-dist: native deps-release
	tests/release/archives_test.sh $(DIST_DIR) build/native

# The release test makes throw-away keys and runs check-reproducible with them: each clone's
# `make dist` unsigned and then signed, both compared between the clones. It keeps the unsigned
# release in build/release-check/dist and the signed one in build/release-check/dist-signed.
test-release: deps-release native
	tests/release/signing_test.sh build/release-check
	tests/release/archives_test.sh build/release-check/dist build/native \
		"$$(cat build/release-check/commit)"
	tests/release/archives_test.sh build/release-check/dist-signed build/native \
		"$$(cat build/release-check/commit)"
	tests/release/install_test.sh
	@tools/install-deps $(HARDENING_PACKAGES)
	tools/check-hardening --release build/release-check/dist \
		build/release-check/kesmora-patch.unstripped

# kesmora-patch, its manual page and its bash completion, under $(DESTDIR)$(PREFIX).
install: release-linux
	tools/install-files install "$(DESTDIR)" "$(PREFIX)" $(RELEASE_LINUX) cli/completion.bash

uninstall:
	tools/install-files uninstall "$(DESTDIR)" "$(PREFIX)"
