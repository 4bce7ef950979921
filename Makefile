# The two commands a newcomer needs:
#   make demo   builds everything and runs the main job
#   make test   builds the presets and runs every test suite
# Both install the Debian packages they need first.

JOBS ?= $(shell nproc)
export JOBS

# Builds are quiet: tools/build prints one line per preset and keeps the output in
# build/logs/PRESET-build.log, shown only when the build fails. Each test suite runs through
# tools/run-suite, which keeps the full output in build/logs/NAME-test.log and prints one line
# with the suite's summary, then the failed tests with their output.

.PHONY: deps native win32 win64 native-asan fuzz-build demo fuzz bench dist install clean

FUZZ_SECONDS ?= 180

deps:
	@tools/install-deps

native: deps
	@tools/build native

win32: deps
	@tools/build win32

win64: deps
	@tools/build win64

native-asan: deps
	@tools/build native-asan

fuzz-build: deps
	@tools/install-deps clang libclang-rt-14-dev
	@tools/build fuzz

# The suites `make test` runs, in this order. A new suite is a target that builds what it needs
# and calls tools/run-suite, added to this list.
TEST_SUITES = test-native test-asan test-fuzz test-win32 test-win64 test-python

test-native: native
	@tools/run-suite native

test-asan: native-asan
	@tools/run-suite native-asan

# Short fuzz runs over the seed corpora.
test-fuzz: fuzz-build
	@tools/run-suite fuzz

# The Win32 suite under Wine.
test-win32: win32
	@tools/run-suite win32

# The Win64 suite (the filters and their hosts) under 64-bit Wine.
test-win64: win64
	@tools/run-suite win64

# The Python package over the native plug-ins, with Debian's Python (which owns Dask).
test-python: native
	@SLATEFEED_NATIVE_BUILD=$(CURDIR)/build/native tools/run-suite python -- \
		/usr/bin/python3 -m unittest discover -s python/tests -t python

.PHONY: test $(TEST_SUITES)

# Runs every suite even when one fails, so each summary is shown; fails when any does.
test: deps
	@status=0; \
	for suite in $(TEST_SUITES); do \
	    $(MAKE) --no-print-directory $$suite || status=1; \
	done; \
	exit $$status

# Fuzzes every target (each filter's plug-in and lockstep targets, one per forced fast path) for
# FUZZ_SECONDS (default 180), side by side on FUZZ_CORES cores (default all), and prints each
# one's executions, coverage and crashes; FUZZ_MAX_LEN bounds the inputs (tools/fuzz-run).
# FUZZ_PRESET=fuzz-plain fuzzes a build without sanitizers, several times faster, for long runs.
FUZZ_PRESET ?= fuzz
fuzz: deps
	@tools/install-deps clang libclang-rt-14-dev
	@tools/build $(FUZZ_PRESET)
	@FUZZ_BUILD_DIR=build/$(FUZZ_PRESET) tools/fuzz-run $(FUZZ_SECONDS)

demo: native win32
	@tools/demo

# Builds the native-release preset and the win32 and win64 bench hosts, and prints the filters'
# benchmark tables, Linux and Windows (under Wine), each fast path against the limits and the
# peers, and draws them in build/bench/chart.svg; installs the peers, matplotlib and the
# documentation for the HTML corpus, which is made in build/bench once. Settings: BENCH_CORPUS_MB,
# BENCH_RUNS, BENCH_WINDOWS=0 (no Windows rows), ... (bench/run-bench.py -h).
# Then siftcat, the Python package and its Dask batch side by side on the HTML corpus
# (bench/python-scaling.py; BENCH_PYTHON=0 skips it), and the conduit's install run at scale
# under Wine (bench/conduit/); BENCH_CONDUIT=0 skips it.
bench: deps
	@tools/build native-release --target bench_programs
	@if [ "$(BENCH_WINDOWS)" != 0 ]; then tools/build win32 --target bench_programs && \
		tools/build win64 --target bench_programs; fi
	@python3 bench/run-bench.py
	@if [ "$(BENCH_PYTHON)" != 0 ]; then /usr/bin/python3 bench/python-scaling.py; fi
	@if [ "$(BENCH_CONDUIT)" != 0 ]; then python3 bench/conduit/run-conduit-bench.py; fi

# The release package dist/slatefeed-<version>.zip: Slatefeed.dll, Tagsift.dll, Docsift.dll and
# SlateQueue.exe of the win32 build, the two filters of the win64 build under x64/, the install guide
# (docs/INSTALL.txt), README.txt, CHANGES.txt, LICENSE.txt and the filters' interface header.
dist: deps
	@tools/build win32 --target Slatefeed tagsift docsift SlateQueue
	@tools/build win64 --target tagsift docsift
	@python3 tools/make-dist.py build/win32 dist build/win64

# Installs siftcat, the two plug-ins, the interface header (include/slatefeed), the man page and
# slatefeed-filters.pc under PREFIX (default /usr/local), from an optimised build; DESTDIR stages
# the files for a package.
PREFIX ?= /usr/local
install: deps
	@tools/build native-release --target siftcat
	@DESTDIR="$(DESTDIR)" cmake --install build/native-release --prefix "$(PREFIX)"

clean:
	rm -rf build
