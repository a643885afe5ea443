# `make run` and `make test` first install what is missing (scripts/install-deps.sh says what and
# why), so a fresh Debian machine needs nothing else; `make deps` does only that. Every other target
# only checks what its own build uses, and names what is missing instead of installing it unasked.
BUILD      := build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 600

.PHONY: all deps configure build test test-main sanitize test-sanitize test-windows run package windows fuzz bench \
        screenshot startup-bench clean web test-web web-bench

all: build

DEPS_CHECK := yes
run test test-main test-sanitize test-windows test-web test-reproducible: DEPS_CHECK :=

deps:
	@scripts/install-deps.sh

# What one build uses (the parts are named in scripts/install-deps.sh). Make hands a target's
# variables down to what it depends on, so under run and the test targets this installs everything
# that is missing, and under every other target it only checks the part that target builds.
REQUIREMENTS := requirements-native requirements-windows requirements-web requirements-fuzz requirements-browser
.PHONY: $(REQUIREMENTS)
$(REQUIREMENTS): requirements-%:
	@scripts/install-deps.sh $(if $(DEPS_CHECK),--check $*)

configure: requirements-native
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DREBARCALC_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: test-main test-sanitize test-windows test-web test-reproducible

test-main: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The calculation's and the window description's tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the libFuzzer target, in one tree built with the newest clang++
# that links libFuzzer: its tests replay the fuzz corpus and fuzz for a short while (`make fuzz`
# fuzzes longer).
SANITIZE_BUILD := $(BUILD)/sanitize
# CMake cannot switch a tree to another compiler: it starts the tree anew but without the options
# given here, so a tree of another compiler (a newer clang since, or an older layout's g++) is
# removed first.
sanitize: requirements-fuzz
	@cxx=$$(command -v "$$(scripts/find-fuzz-compiler.sh)") && \
	    { grep -qsx "CMAKE_CXX_COMPILER:[A-Z]*=$$cxx" $(SANITIZE_BUILD)/CMakeCache.txt || rm -rf $(SANITIZE_BUILD); } && \
	    cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$$cxx \
	        -DREBARCALC_NO_QT=ON -DREBARCALC_SANITIZE=address,undefined -DREBARCALC_FUZZ=ON \
	        -DREBARCALC_WERROR=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)

test-sanitize: sanitize
	@ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The Windows program, cross-compiled: $(BUILD)/windows/rebarcalc.exe, the portable zip and the
# installer beside it. The first run also builds GMP and MPFR for Windows (cached there).
windows: requirements-windows
	@cmake -S . -B $(BUILD)/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	    -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DREBARCALC_WERROR=ON >/dev/null
	@cmake --build $(BUILD)/windows -j $(JOBS)

# Its tests under Wine on a virtual X server: the calculation tests, the installer, the window.
test-windows: windows
	@ctest --test-dir $(BUILD)/windows --output-on-failure -j $(JOBS)

# The program in a browser, compiled with Emscripten in $(WEB_BUILD): the site in $(BUILD)/web/ and
# the same as a zip beside it. The first run on a machine also builds MPFR for WebAssembly, into a
# cache that every clone shares (${XDG_CACHE_HOME:-~/.cache}/rebarcalc).
WEB_BUILD := $(BUILD)/web-build
web: requirements-web
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DREBARCALC_WERROR=ON \
	    -DREBARCALC_WEB_SITE_DIR=$(abspath $(BUILD))/web \
	    -DREBARCALC_NATIVE_DIGITS_DUMP=$(abspath $(BUILD))/bin/digits_dump \
	    -DREBARCALC_NATIVE_SCENARIOS=$(abspath $(BUILD))/scenarios.json \
	    -DREBARCALC_NATIVE_WINDOW_DESCRIPTION=$(abspath $(BUILD))/window-description.json >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

# Its tests: the same digits as this machine's build (whose digits_dump it compares with), and the
# page in Chromium, playing the scenario table and checking the window description this machine's
# build writes.
test-web: build web
	@ctest --test-dir $(WEB_BUILD) --output-on-failure -j $(JOBS)

# The downloads built once more from a copy of the source elsewhere, later, and compared byte for
# byte with these (tests/reproducible/).
.PHONY: test-reproducible
test-reproducible: build windows web
	@tests/reproducible/rebuild-and-compare.sh $(BUILD) $(BUILD)/windows $(WEB_BUILD) $(JOBS)

fuzz: sanitize
	@$(SANITIZE_BUILD)/bin/calc_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    $(SANITIZE_BUILD)/corpus fuzz/corpus

bench: build
	@$(BUILD)/bin/calc_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

# One Calculate in headless Chromium against the native one, run by turns (tests/web/bench.mjs):
# the browser's copy of the benchmark is built on request only, outside the site.
web-bench: requirements-browser build web
	@cmake --build $(WEB_BUILD) -j $(JOBS) --target calc_bench_web
	@NODE_PATH=$(abspath tests/web/node_modules) node tests/web/bench.mjs --calculate \
	    --module $(WEB_BUILD)/bin --native $(BUILD)/bin/calc_bench

run: build
	@scripts/run.sh $(BUILD)/bin/rebarcalc

# The Debian package, $(BUILD)/rebarcalc_<version>_<architecture>.deb.
package: build
	@cd $(BUILD) && cpack -G DEB

# The README's picture, taken from the real program under Xvfb.
screenshot: build
	@scripts/screenshot.sh $(BUILD) docs/screenshot.png

# Start to window mapped, the calculator beside an empty Qt window, under Xvfb.
startup-bench: build
	@scripts/startup-bench.sh $(BUILD) 30

clean:
	@rm -rf $(BUILD)
