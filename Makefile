# Two commands for a newcomer: `make run` and `make test`. Both check the
# Debian packages they need first (tools/deps.sh) and build with CMake.
BUILD := build
ASAN_BUILD := build-asan
# The package's build of its own: linked as Debian links its programs, and
# without the tests and benchmarks it does not ship.
DEB_BUILD := build-deb
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: run build test test-sanitize bench install deb lintian fuzz-build fuzz fuzz-keys fuzz-plan fuzz-ci cppcheck tidy clean

run: build
	./$(BUILD)/teskplan

build:
	@tools/deps.sh run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTESKPLAN_STATIC=ON
	cmake --build $(BUILD) -j $(JOBS)

test:
	@tools/deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTESKPLAN_STATIC=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@tools/deps.sh test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESKPLAN_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The benchmarks, never part of the tests: the models' ascent, and whole
# sessions through the real program in a pseudo-terminal and on the scripted
# console, and a plan file with its contingency tables against /bin/true.
BENCH_BUILD := build-bench
bench:
	@tools/deps.sh bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTESKPLAN_TESTS=OFF -DTESKPLAN_STATIC=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	for b in $(BENCH_BUILD)/bench/bench_*; do $$b || exit 1; done

# The whole program fed with arbitrary keystrokes (libFuzzer, clang), seeded
# with realistic sessions; `make fuzz FUZZ_SECONDS=3600` for a long run. Any
# crash, sanitizer report or input running past FUZZ_TIMEOUT seconds stops
# the run with a failure and leaves the input in $(FUZZ_BUILD)/.
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 600
# The slowest honest input measured, 272 dives to 9999 ft for 9999 min each
# with their ascents in 4 KB of keys, takes 11 s with the sanitizers; a hang
# takes for ever, so 30 s tells them apart with room for a busy machine.
FUZZ_TIMEOUT ?= 30
FUZZ_FLAGS = -timeout=$(FUZZ_TIMEOUT) -max_len=4096 -dict=fuzz/session.dict \
  -artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1
fuzz-build:
	@tools/deps.sh fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTESKPLAN_FUZZ=ON -DTESKPLAN_TESTS=OFF -DTESKPLAN_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_session fuzz_keydecoder fuzz_planfile

fuzz: fuzz-build
	mkdir -p fuzz-corpus
	./$(FUZZ_BUILD)/fuzz/fuzz_session $(FUZZ_FLAGS) -max_total_time=$(FUZZ_SECONDS) fuzz-corpus fuzz/seeds

# The key decoder fed any bytes at any times; `make fuzz-keys` for a long run.
KEYS_FLAGS = -timeout=10 -max_len=1024 -dict=fuzz/keys.dict -artifact_prefix=$(FUZZ_BUILD)/keys- \
  -print_final_stats=1
fuzz-keys: fuzz-build
	mkdir -p fuzz-corpus-keys
	./$(FUZZ_BUILD)/fuzz/fuzz_keydecoder $(KEYS_FLAGS) -max_total_time=$(FUZZ_SECONDS) fuzz-corpus-keys fuzz/keyseeds

# The plan-file front end fed any bytes as a plan file, every output checked
# against the others; `make fuzz-plan` for a long run. FUZZ_JOBS runs that
# many fuzzers side by side on one corpus.
FUZZ_JOBS ?= 1
PLAN_FLAGS = -timeout=$(FUZZ_TIMEOUT) -max_len=2048 -dict=fuzz/plan.dict -artifact_prefix=$(FUZZ_BUILD)/plan- \
  -print_final_stats=1
fuzz-plan: fuzz-build
	mkdir -p fuzz-corpus-plan
	./$(FUZZ_BUILD)/fuzz/fuzz_planfile $(PLAN_FLAGS) -max_total_time=$(FUZZ_SECONDS) \
	  $(if $(filter-out 1,$(FUZZ_JOBS)),-jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS)) fuzz-corpus-plan fuzz/planseeds

# A bounded run for CI, on corpora of their own that are thrown away.
fuzz-ci: fuzz-build
	rm -rf $(FUZZ_BUILD)/corpus && mkdir -p $(FUZZ_BUILD)/corpus
	./$(FUZZ_BUILD)/fuzz/fuzz_session $(FUZZ_FLAGS) -max_total_time=30 $(FUZZ_BUILD)/corpus fuzz/seeds
	rm -rf $(FUZZ_BUILD)/keys-corpus && mkdir -p $(FUZZ_BUILD)/keys-corpus
	./$(FUZZ_BUILD)/fuzz/fuzz_keydecoder $(KEYS_FLAGS) -max_total_time=10 $(FUZZ_BUILD)/keys-corpus fuzz/keyseeds
	rm -rf $(FUZZ_BUILD)/plan-corpus && mkdir -p $(FUZZ_BUILD)/plan-corpus
	./$(FUZZ_BUILD)/fuzz/fuzz_planfile $(PLAN_FLAGS) -max_total_time=15 $(FUZZ_BUILD)/plan-corpus fuzz/planseeds

# Static checks of the system's code. CI runs cppcheck; a suppression is kept
# only for a finding that is no fault, with its reason, in .cppcheck-suppressions.
SYSTEM_DIRS := app gas models engine planner planfile writers planning tabletext console
cppcheck:
	@tools/deps.sh cppcheck
	cppcheck --enable=warning,performance,portability --error-exitcode=1 --inline-suppr --std=c++20 \
	  --suppressions-list=.cppcheck-suppressions -I . -q $(SYSTEM_DIRS)

# clang-tidy with the checks of .clang-tidy over the system, the fuzz target
# and the benchmarks, from the compile commands of a build of its own.
TIDY_BUILD := build-tidy
tidy:
	@tools/deps.sh tidy
	CXX=clang++ cmake -S . -B $(TIDY_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
	  -DTESKPLAN_TESTS=OFF
	run-clang-tidy -quiet -p $(TIDY_BUILD) '/(app|gas|models|engine|planner|planfile|writers|planning|tabletext|console|fuzz|bench)/[^/]*\.cpp$$'

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The package links the program dynamically; cmake/linking.cmake says why.
deb:
	@tools/deps.sh deb
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTESKPLAN_STATIC=OFF \
	  -DTESKPLAN_TESTS=OFF -DTESKPLAN_BENCH=OFF
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && rm -f teskplan_*.deb && cpack -G DEB

# The package as Debian checks it, without installing it: lintian (no error,
# no warning, no hardening note), its files, and in its unpacked tree the
# program's hardening and the bash completion.
lintian:
	@tools/deps.sh lintian
	$(MAKE) deb
	tests/package/check_deb.sh $(DEB_BUILD)/teskplan_*.deb

# Every build folder the targets above make.
clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(TIDY_BUILD)
