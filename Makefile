# The two commands a newcomer needs:
#   make demo   builds everything and runs the main job
#   make test   builds both presets and runs every test
# Both install the Debian packages they need first.

JOBS ?= $(shell nproc)

.PHONY: deps native win32 win64 native-asan fuzz-build test test-native test-win32 test-win64 \
	test-asan test-fuzz test-python \
	demo fuzz bench dist clean

FUZZ_SECONDS ?= 180

deps:
	@tools/install-deps

native: deps
	@cmake --preset native >/dev/null
	@cmake --build --preset native -j $(JOBS)

win32: deps
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32 -j $(JOBS)

win64: deps
	@cmake --preset win64 >/dev/null
	@cmake --build --preset win64 -j $(JOBS)

native-asan: deps
	@cmake --preset native-asan >/dev/null
	@cmake --build --preset native-asan -j $(JOBS)

fuzz-build: deps
	@tools/install-deps clang libclang-rt-14-dev
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

test-native: native
	@echo "== native test suite =="
	@ctest --preset native -j $(JOBS)

test-win32: win32
	@echo "== win32 test suite (under Wine) =="
	@ctest --preset win32 -j $(JOBS)

test-win64: win64
	@echo "== win64 test suite: the filters and their hosts (under 64-bit Wine) =="
	@ctest --preset win64 -j $(JOBS)

test-asan: native-asan
	@echo "== native test suite under AddressSanitizer and UndefinedBehaviorSanitizer =="
	@ctest --preset native-asan -j $(JOBS)

test-fuzz: fuzz-build
	@echo "== short fuzz runs over the seed corpora =="
	@ctest --preset fuzz -j $(JOBS)

# The Python package over the native plug-ins, with Debian's Python (which owns Dask).
test-python: native
	@echo "== Python package tests =="
	@SLATEFEED_NATIVE_BUILD=$(CURDIR)/build/native /usr/bin/python3 -m unittest discover \
		-s python/tests -t python

# Runs every suite even when one fails, so each summary is shown; fails when any does.
test: native win32 win64
	@status=0; \
	$(MAKE) --no-print-directory test-native || status=1; \
	$(MAKE) --no-print-directory test-asan || status=1; \
	$(MAKE) --no-print-directory test-fuzz || status=1; \
	$(MAKE) --no-print-directory test-win32 || status=1; \
	$(MAKE) --no-print-directory test-win64 || status=1; \
	$(MAKE) --no-print-directory test-python || status=1; \
	exit $$status

# Fuzzes every target (each filter's plug-in and lockstep targets, one per forced fast path) for
# FUZZ_SECONDS (default 180), side by side on FUZZ_CORES cores (default all), and prints each
# one's executions, coverage and crashes; FUZZ_MAX_LEN bounds the inputs (tools/fuzz-run).
fuzz: fuzz-build
	@tools/fuzz-run $(FUZZ_SECONDS)

demo: native win32
	@tools/demo

# Builds the native-release preset and prints the filters' benchmark table against the limits and
# the peers; installs the peers and the documentation for the HTML corpus, which is made in
# build/bench once. Settings: BENCH_CORPUS_MB, BENCH_RUNS, BENCH_PEER_MB, ... (bench/run-bench.py -h).
# Then the conduit's install run at scale under Wine (bench/conduit/); BENCH_CONDUIT=0 skips it.
bench: deps
	@cmake --preset native-release >/dev/null
	@echo "== building the native-release preset (errors only) =="
	@cmake --build build/native-release -j $(JOBS) --target bench_programs >/dev/null
	@python3 bench/run-bench.py
	@if [ "$(BENCH_CONDUIT)" != 0 ]; then python3 bench/conduit/run-conduit-bench.py; fi

# The release package dist/slatefeed-<version>.zip: Slatefeed.dll, Tagsift.dll and Docsift.dll of
# the win32 build, the two filters of the win64 build under x64/, the install guide
# (docs/INSTALL.md) and the filters' interface header.
dist: deps
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32 -j $(JOBS) --target Slatefeed tagsift docsift >/dev/null
	@cmake --preset win64 >/dev/null
	@cmake --build --preset win64 -j $(JOBS) --target tagsift docsift >/dev/null
	@python3 tools/make-dist.py build/win32 dist build/win64

clean:
	rm -rf build
