BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

GAMES ?= 1000

.PHONY: all setup build run test bench tournament install clean fuzz test-sanitize

all: build

setup:
	@bash scripts/setup.sh

build: setup
	@bash scripts/build.sh $(BUILD)

run: build
	@bash scripts/run.sh $(BUILD)

test: build
	@bash scripts/test.sh $(BUILD)

bench: build
	@$(BUILD)/tests/game/bench_rules

# Seeded two-player games of the computer against a random and a greedy mover; the win rates come last.
tournament: build
	@$(BUILD)/tests/game/tournament $(GAMES)

# Each fuzzer runs FUZZ_SECONDS from a copy of its seeds, in its own clang build folder (build-fuzz).
fuzz:
	@bash scripts/setup.sh fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh build-fuzz

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder.
test-sanitize:
	@bash scripts/setup.sh fuzz
	@bash scripts/test-sanitize.sh build-sanitize

# Installs for the current user (PREFIX=/usr/local as root for everyone).
PREFIX ?= $(HOME)/.local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) build-fuzz build-sanitize
