# Keyturn's front door: `make test` and `make demo` set up everything they need.
BUILD    ?= build
WERROR   ?= OFF
SANITIZE ?= OFF
JOBS     ?= $(shell nproc)

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
              -DKEYTURN_WERROR=$(WERROR) -DKEYTURN_SANITIZE=$(SANITIZE)

.PHONY: all deps configure build test lint demo package bench clean

all: build

deps:
	@scripts/install-deps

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
