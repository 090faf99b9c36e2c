# Marblefall: `make play` opens the game, `make test` runs every test, `make bench` the benchmarks.
BUILD ?= build
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: deps configure build play test test-browser bench clean web web-serve

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DMF_WEB_SITE=$(abspath $(WEB_BUILD))/site > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target marblefall
	@bash scripts/play.sh $(BUILD)/marblefall

# Windowed end-to-end tests need a display: without one, the whole run goes under Xvfb.
XVFB := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 720x1280x24")

test: configure web
	@cmake --build $(BUILD) -j $(JOBS) --target marblefall marblefall_tests
	@cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 600

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target marblefall_bench
	@$(BUILD)/marblefall_bench --benchmark_min_time=0.2

# The browser build: $(WEB_BUILD)/site/ (emscripten; SDL2, Bullet, SQLite from Debian's sources).
web: deps
	@bash scripts/install-web-deps.sh
	@bash web/build.sh $(WEB_BUILD) $(JOBS)

# Only the browser test (make test runs it too, through CTest).
test-browser: web
	@bash tests/browser/run.sh $(abspath $(WEB_BUILD))/site

web-serve: web
	@python3 web/serve.py $(WEB_BUILD)/site

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
