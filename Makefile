# Marblefall: `make play` opens the game, `make test` runs every test, `make bench` the benchmarks.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps build play test bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@bash scripts/play.sh $(BUILD)/marblefall

# Windowed end-to-end tests need a display: without one, the whole run goes under Xvfb.
XVFB := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 720x1280x24")

test: build
	@cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@$(BUILD)/marblefall_bench --benchmark_min_time=0.2

clean:
	rm -rf $(BUILD)
