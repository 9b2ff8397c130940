# Keyturn's front door: each target sets up what it needs, and no more.
BUILD    ?= build
WERROR   ?= OFF
SANITIZE ?= OFF
JOBS     ?= $(shell nproc)

# The package lists of scripts/install-deps that each target needs: plain
# `make` only what building needs.
deps_all       = build
deps_build     = build
deps_configure = build
deps_deps      = build
deps_demo      = build
deps_package   = build package
deps_test      = build package test
deps_lint      = $(deps_test) lint
goals       := $(or $(MAKECMDGOALS),all)
PURPOSES    := $(sort $(foreach goal,$(goals),$(or $(deps_$(goal)),build test)))

# The tests and benchmarks are configured for the goals that run them and left
# out for the demo and the packages. A plain build keeps what the build folder
# was configured with, and leaves them out of a new one: building them needs
# the test packages.
ifneq ($(filter-out all build configure deps demo package clean,$(goals)),)
TESTS := ON
else ifeq ($(filter-out demo package clean,$(goals)),)
TESTS := OFF
else ifeq ($(wildcard $(BUILD)/CMakeCache.txt),)
TESTS := OFF
endif

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
              -DKEYTURN_WERROR=$(WERROR) -DKEYTURN_SANITIZE=$(SANITIZE) \
              $(if $(TESTS),-DKEYTURN_BUILD_TESTS=$(TESTS) -DKEYTURN_BUILD_BENCHMARKS=$(TESTS))

.PHONY: all deps configure build test lint demo package bench clean

all: build

deps:
	@scripts/install-deps $(PURPOSES)

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# clang-tidy over the sources the build compiles; needs the build's generated headers.
lint: build
	@scripts/lint $(BUILD) $(JOBS)

demo: build
	@scripts/run-demo $(BUILD)

package: build
	@cd $(BUILD) && cpack
	@ansible-galaxy collection build --force --output-path $(BUILD) ansible/ansible_collections/tarnwick/keyturn

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@scripts/run-benchmarks $(BUILD)

clean:
	@rm -rf $(BUILD)
