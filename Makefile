# Морвольт: the two entry points.  `make play` builds and starts the game,
# `make test` builds and runs every test (normal, optimised and sanitised builds).
# `make soak` plays 100,000 random-key turns over every kind of level under the
# sanitizers (SEED=N repeats a run; the seed is printed first).
# Both install the Debian packages the build needs first.

SHELL := /bin/bash
JOBS  ?= $(shell nproc 2>/dev/null || echo 4)

PACKAGES := build-essential cmake pkg-config git \
            libgtest-dev libgmock-dev libbenchmark-dev \
            libgtkmm-3.0-dev libpango1.0-dev libcairo2-dev libtomlplusplus-dev \
            xvfb xauth fonts-dejavu-core fonts-noto-color-emoji \
            xdotool x11-utils x11-apps python3

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

BUILD      := build
BUILD_ASAN := build-asan

.PHONY: play test soak deps build build-asan clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Устанавливаю пакеты / installing packages:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DMORVOLT_SANITIZE=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS)

play: build
	./$(BUILD)/bin/morvolt

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

SOAK_TURNS ?= 100000

soak: deps
	cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DMORVOLT_SANITIZE=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS) --target morvolt_soak morvolt-headless
	@seed=$${SEED:-$$(( $$(date +%s) % 2000000000 ))}; \
	echo "Зерно / seed: $$seed"; \
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ./$(BUILD_ASAN)/bin/morvolt_soak --seed $$seed --turns $(SOAK_TURNS) --jobs $(JOBS) --keep $(BUILD_ASAN)/soak-kept

clean:
	rm -rf $(BUILD) $(BUILD_ASAN)
