# Marblefall: `make play` opens the game, `make test` runs every test, `make bench` the benchmarks.
BUILD ?= build
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DMF_UNITY_TESTS=ON

.PHONY: deps configure build play test test-browser bench clean sanitize fuzz web web-serve skin-pictures ui-pictures check-levels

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

# The desktop build and the browser build go side by side: each has long single-threaded
# steps (linking, the browser build's optimiser) that the other fills.
test: deps
	@$(MAKE) --no-print-directory -j 2 test-builds
	@cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 600

.PHONY: test-builds test-native
test-builds: test-native web
test-native: configure
	@cmake --build $(BUILD) -j $(JOBS) --target marblefall marblefall_tests

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target marblefall_bench
	@$(XVFB) $(BUILD)/marblefall_bench --benchmark_min_time=0.2

# The full level check: every pull order of every level with four seeds, waiting for rest and
# releases 0.25, 0.5, 1.0 and 2.2 s apart; writes docs/levels.md (commit it with any level change).
check-levels: configure
	@cmake --build $(BUILD) -j $(JOBS) --target marblefall
	@$(BUILD)/marblefall check-levels --seeds 4 --jobs $(JOBS) --out docs/levels.md

# The shop's ball and stick pictures, rendered from the skins' templates (off-screen GL, no
# display needed). A test fails when the committed ones no longer match the skins.
skin-pictures: configure
	@cmake --build $(BUILD) -j $(JOBS) --target marblefall
	@$(BUILD)/marblefall skin-pictures --out assets/Resources/Atlas/InGame/ShopItem

# The interface's icons and pictures (tools/ui_pictures.cpp), which the interface atlas loads
# by file name. A test fails when the committed ones no longer match what the code paints.
ui-pictures: configure
	@cmake --build $(BUILD) -j $(JOBS) --target marblefall
	@$(BUILD)/marblefall ui-pictures --out assets/Resources/Atlas/Interface

# AddressSanitizer + UndefinedBehaviorSanitizer: the whole suite, then every level played
# once, from a build folder of their own. Any finding fails the run.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=86 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=86
# -O1 with line tables: quicker to build than -O3, and reports point at source lines.
SANITIZE_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g1" "-DCMAKE_C_FLAGS_RELEASE=-O1 -g1"
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) $(SANITIZE_CMAKE_FLAGS) -DMF_SANITIZE=address,undefined > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target marblefall marblefall_tests
	@# The level check's worker processes play what autoplay-all plays below; under the
	@# sanitizers it would take most of the CI budget, so the sanitized suite leaves it out.
	@cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 1800 -E '^LevelCheck\.Level'
	@$(SANITIZE_ENV) bash scripts/autoplay-all.sh $(SANITIZE_BUILD)/marblefall

# libFuzzer targets (clang, with ASan and UBSan), each run for FUZZ_SECONDS from a scratch
# corpus seeded with the kept regression inputs and the game's own files. A crash leaves
# its input in $(FUZZ_BUILD)/crashes/: copy it into fuzz/regressions/TARGET/ once fixed.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := csv value template store font
FUZZ_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g"
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(FUZZ_CMAKE_FLAGS) -DMF_FUZZ=ON -DMF_SANITIZE=address,undefined > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	@$(SANITIZE_ENV) bash scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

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
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
