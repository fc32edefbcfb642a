# The two everyday commands are `make run` and `make test`.
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run edit test shuffle build bench measure sanitize deps format style clean levels-report \
	levels-pool

deps:
	@scripts/install-deps

# Configuring looks for SDL2 and the rest, so it waits for the installer whatever -j says;
# order-only, so a configured tree is not configured again on every run.
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/voltmender $(ARGS)

# The level editor on the repository's own levels.dat.
edit: build
	$(BUILD)/voltmender --data-dir data --editor $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every test program once in one process, its cases in a random order, so that no test leans
# on another having run before it. The seed changes every run; SEED=N replays one.
ifndef SEED
SEED := $(shell expr $$(date +%s) % 99999 + 1)
endif
shuffle: build
	@echo "Shuffling with seed $(SEED)"
	@for t in $$(find $(BUILD)/tests -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort); do \
	  echo "== $$t"; \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $$t --gtest_shuffle --gtest_random_seed=$(SEED) \
	    --gtest_brief=1 || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=1 || exit 1; done

# The game in a window under Xvfb (Mesa's software OpenGL): CPU, frame rate, fill and memory
# of the title and of play on level 8.
measure: build
	@scripts/install-deps measure
	scripts/measure-window $(BUILD)/voltmender

sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DVM_SANITIZE=ON -DVM_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The level set's report and contact sheet, in docs/levels.
levels-report: build
	$(BUILD)/voltmender-report --data-dir data --out docs/levels

# The generator's candidates, from fixed seeds (then: voltmender-generate place --pool FILE).
levels-pool: build
	$(BUILD)/voltmender-generate pool --seed 1 --count 320 --jobs 8 --out $(BUILD)/pool1.tsv
	$(BUILD)/voltmender-generate pool --seed 2 --count 1800 --jobs 8 --out $(BUILD)/pool2.tsv
	cat $(BUILD)/pool1.tsv $(BUILD)/pool2.tsv > $(BUILD)/pool.tsv

# The maker's web service on 127.0.0.1 with its SQLite file in the build folder. SERVER_PORT
# picks the port; SERVER_GRAPH the social network's graph that checks players' tokens.
SERVER_PORT ?= 8080
SERVER_GRAPH ?=
.PHONY: server
server: build
	$(BUILD)/voltmender-server serve --host 127.0.0.1 --port $(SERVER_PORT) \
	  --db sqlite:$(BUILD)/voltmender-server.sqlite $(if $(SERVER_GRAPH),--graph $(SERVER_GRAPH))

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Configuring again first keeps compile_commands.json listing every source file there is.
style: deps $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) > /dev/null
	scripts/check-style $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
