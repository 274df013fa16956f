# Two commands for a new user: `make run` and `make test`. Everything else is a step of those.
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
FUZZ_DIR  ?= build-fuzz
WEB_DIR   ?= build-web
DEB_DIR   ?= build-deb
# The web page's objects, CMake's files and the core's tests for node: beside the page's folder,
# which holds only the files a web server serves.
WEB_OBJ_DIR ?= $(WEB_DIR)-obj
WEB_PORT  ?= 8000
FUZZ_SECONDS ?= 60
JOBS      ?= $(shell nproc)
CTEST_ENV := QT_QPA_PLATFORM=offscreen
# The project's own builds treat warnings as errors (a plain `cmake` does not).
WERROR    := -DPROJKIT_WERROR=ON

.PHONY: all deps configure build check test test-release test-sanitize test-fuzz fuzz-build fuzz run bench \
	accuracy screenshot format clean python web web-serve test-web deb test-deb \
	test-deb-installed release-tests web-tests

all: build

# Once a run: make test's stages below it are told that the packages were checked.
deps:
	@$(if $(PROJKIT_DEPS_CHECKED),:,scripts/install-deps)

# The main build is a Release build (-O3), as users and packagers build it: `make run` starts
# it and `make test` runs the suite on it, so that both the optimiser's warnings and any change
# of results under optimisation fail the tests. The sanitizer build below is the Debug one.
configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every stage: the Release build, then the rest two at a time (while one builds, the other's tests
# wait on programs, a browser or an install), longest first: the Release tests and the sanitizer
# build with its tests, then the fuzz targets, the page and the Debian packages' build, each
# stage's output printed whole when it ends; last, alone, since they go into the system the
# suites run on, the packages installed and removed.
test: deps
	@echo "make test: the Release build, then five stages two at a time; each stage's output is printed when it ends"
	@$(MAKE) --no-print-directory PROJKIT_DEPS_CHECKED=1 build
	@$(MAKE) --no-print-directory -j 2 -Otarget PROJKIT_DEPS_CHECKED=1 \
		release-tests test-sanitize test-fuzz web-tests deb
	@$(MAKE) --no-print-directory PROJKIT_DEPS_CHECKED=1 test-deb-installed

# The developer's loop: the Release build and every test not labelled slow (installs, pip, Dask,
# AT-SPI, Xvfb; the sanitizer, fuzz and web stages are make test's alone).
check: build
	cd $(BUILD_DIR) && $(CTEST_ENV) ctest --output-on-failure -j $(JOBS) -LE slow

RELEASE_TESTS = cd $(BUILD_DIR) && $(CTEST_ENV) ctest --output-on-failure -j $(JOBS)
test-release: build
	$(RELEASE_TESTS)
# The same on a build already made: make test's, which must start at once, not after a no-op
# build (a parallel make would give the freed slot to the next stage in the meantime).
release-tests:
	$(RELEASE_TESTS)

# The same suite, the window's tests and projkit-cli's included, with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer: any report fails the test that caused it.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test-sanitize: deps
	@cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DPROJKIT_SANITIZE=ON -DPROJKIT_BENCH=OFF \
		$(WERROR) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && $(CTEST_ENV) $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The fuzz targets (clang, libFuzzer, ASan and UBSan), in a build of their own with the window
# left out: only the field number check of the platform layer is in, on Qt Core.
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DPROJKIT_FUZZ=ON -DPROJKIT_GUI=OFF -DPROJKIT_BENCH=OFF -DBUILD_TESTING=OFF $(WERROR) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

# Each fuzz target once over its committed corpus: seconds, not a fuzzing run.
test-fuzz: fuzz-build
	cd $(FUZZ_DIR) && ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS seconds; prints executions and findings.
fuzz: fuzz-build
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz $(FUZZ_DIR)

# The web page: the core in WebAssembly (Debian's emscripten), the page's files alone in WEB_DIR.
web: deps
	@scripts/build-web $(WEB_DIR) $(WEB_OBJ_DIR)

# Serves WEB_DIR on http://127.0.0.1:WEB_PORT/ for trying the page.
web-serve: web
	@scripts/serve-web $(WEB_DIR) $(WEB_PORT)

# The core's tests in WebAssembly under node, the WebAssembly core against projkit-cli, and the
# page in Debian's chromium (playwright-core from tests/web/package-lock.json).
WEB_TESTS = scripts/test-web $(BUILD_DIR) $(WEB_DIR) $(WEB_OBJ_DIR)
test-web: build web
	@$(WEB_TESTS)
# After make test's Release build (see release-tests).
web-tests: web
	@$(WEB_TESTS)

# The Debian packages projkit, projkit-cli, python3-projkit and libprojkit-dev in DEB_DIR, built
# by dpkg-buildpackage with the Release build's flags (so after `make build` from ccache) and
# checked by lintian.
deb: deps
	@PROJKIT_WERROR=ON scripts/build-deb $(DEB_DIR)

# The packages built after the Release tree (whose objects they take from ccache), installed with
# apt, each used once, removed, and nothing of them left (root only).
test-deb: build deps
	@PROJKIT_WERROR=ON scripts/build-deb $(DEB_DIR)
	@scripts/test-deb $(DEB_DIR)

# The second half of test-deb, on packages that `make deb` built.
test-deb-installed:
	@scripts/test-deb $(DEB_DIR)

run: build
	@scripts/run $(BUILD_DIR)

bench: deps web
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(WERROR) -DPROJKIT_BENCH=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@scripts/bench $(BUILD_DIR)
	@scripts/bench-cli $(BUILD_DIR)
	@scripts/bench-file $(BUILD_DIR)
	@scripts/bench-web $(BUILD_DIR) $(WEB_DIR)
	@scripts/bench-startup $(BUILD_DIR)
	@scripts/bench-python $(BUILD_DIR)

# The Python module alone, into $(BUILD_DIR)/python: PYTHONPATH=build/python /usr/bin/python3 -c "import projkit"
python: configure
	@cmake --build $(BUILD_DIR) --target projkit_python -j $(JOBS)

# projkit-cli's legacy engine against its exact engine (the default), and the exact engine against
# GeographicLib's GeoConvert and TransverseMercatorProj: a markdown table of the differences.
accuracy: configure
	@scripts/accuracy $(BUILD_DIR)

# PNG images of the three dialogs, rendered offscreen at their real sizes, into the build dir.
screenshot: build
	@scripts/screenshot $(BUILD_DIR)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(WEB_DIR) $(WEB_OBJ_DIR) $(DEB_DIR)
