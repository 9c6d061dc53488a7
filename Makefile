BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build run test bench install clean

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

# Installs for the current user (PREFIX=/usr/local as root for everyone).
PREFIX ?= $(HOME)/.local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
