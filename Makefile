# Zarvelle: `make run` builds and starts the game, `make test` builds and runs every test headless.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CTEST_ARGS ?=
# The random-play run under the sanitizers plays this many events.
SANITIZE_RANDOM_EVENTS ?= 1000000
# Warnings are errors in CI; locally they only warn.
ifeq ($(CI),true)
  CMAKE_FLAGS += -DZARVELLE_WERROR=ON
endif

.PHONY: all deps build run test check sanitize bench clean
all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/zarvelle

# The whole suite, on the release build and again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: check sanitize

check: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) $(CTEST_ARGS)

sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZARVELLE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
	  ZARVELLE_RANDOM_EVENTS=$(SANITIZE_RANDOM_EVENTS) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS) $(CTEST_ARGS)

bench: build
	cmake --build $(BUILD) --target bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
