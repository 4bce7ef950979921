# The two commands a newcomer needs:
#   make demo   builds everything and runs the main job
#   make test   builds both presets and runs every test
# Both install the Debian packages they need first.

JOBS ?= $(shell nproc)

.PHONY: deps native win32 test test-native test-win32 demo clean

deps:
	@tools/install-deps

native: deps
	@cmake --preset native >/dev/null
	@cmake --build --preset native -j $(JOBS)

win32: deps
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32 -j $(JOBS)

test-native: native
	@echo "== native test suite =="
	@ctest --preset native -j $(JOBS)

test-win32: win32
	@echo "== win32 test suite (under Wine) =="
	@ctest --preset win32 -j $(JOBS)

# Runs both suites even when the first fails, so each summary is shown; fails when either does.
test: native win32
	@status=0; \
	$(MAKE) --no-print-directory test-native || status=1; \
	$(MAKE) --no-print-directory test-win32 || status=1; \
	exit $$status

demo: native win32
	@tools/demo

clean:
	rm -rf build
