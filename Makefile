# The two everyday commands are `make run` and `make test`.
BUILD ?= build
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= $(SAN_BUILD)
FUZZ_SECONDS ?= 30
FUZZ_TARGETS := fuzz_ini fuzz_kv_map fuzz_content fuzz_level fuzz_save_files fuzz_script \
	fuzz_command_line fuzz_solver
SOAK_FRAMES ?= 1000000
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run edit test shuffle build bench measure sanitize fuzz soak differential deps format style \
	clean \
	levels-report levels-pool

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
# The programs run side by side, each with a log of its own, told whole when it fails.
shuffle: build
	@echo "Shuffling with seed $(SEED)"
	@mkdir -p $(BUILD)/shuffle
	@find $(BUILD)/tests -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort | \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy xargs -P $(JOBS) -I{} sh -c \
	    'log=$(BUILD)/shuffle/$$(basename {}).log; \
	     if {} --gtest_shuffle --gtest_random_seed=$(SEED) --gtest_brief=1 > $$log 2>&1; \
	     then echo "== {}: passed"; else echo "== {}: FAILED"; cat $$log; exit 1; fi'


bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=1 || exit 1; done

# The game in a window under Xvfb (Mesa's software OpenGL): CPU, frame rate, fill and memory
# of the title and of play on level 8.
measure: build
	@scripts/install-deps measure
	scripts/measure-window $(BUILD)/voltmender

# One clang build serves the tests under ASan/UBSan and the fuzz targets (their libraries carry
# the fuzzer's coverage as well); -O1, as the sanitizers advise, keeps the tests quick.
SAN_FLAGS := -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DCMAKE_CXX_COMPILER=clang++ \
	-DVM_SANITIZE=ON -DVM_FUZZ=ON -DVM_BENCH=OFF
sanitize: deps
	cmake -S . -B $(SAN_BUILD) $(SAN_FLAGS)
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
# picks the port; SERVER_GRAPH the social network's graph that checks players' tokens;
# SERVER_ALLOW_ORIGIN the web pages' origin that may call it (make serve-web's, say).
SERVER_PORT ?= 8080
SERVER_GRAPH ?=
SERVER_ALLOW_ORIGIN ?=
.PHONY: server
server: build
	$(BUILD)/voltmender-server serve --host 127.0.0.1 --port $(SERVER_PORT) \
	  --db sqlite:$(BUILD)/voltmender-server.sqlite $(if $(SERVER_GRAPH),--graph $(SERVER_GRAPH)) \
	  $(if $(SERVER_ALLOW_ORIGIN),--allow-origin $(SERVER_ALLOW_ORIGIN))

# Every fuzz target for FUZZ_SECONDS, from its seed corpus in fuzz/corpus/<target>/, JOBS of them
# side by side; what each learns stays in $(FUZZ_BUILD)/corpus, a crash's input in
# $(FUZZ_BUILD)/artifacts, its log in $(FUZZ_BUILD)/<target>.log (its tail told when it fails).
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(SAN_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@echo "Fuzzing $(FUZZ_TARGETS) for $(FUZZ_SECONDS) s each, $(JOBS) at a time"
	@printf '%s\n' $(FUZZ_TARGETS) | \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 xargs -P $(JOBS) -I{} sh -c \
	    'mkdir -p $(FUZZ_BUILD)/corpus/{}; log=$(FUZZ_BUILD)/{}.log; \
	     if $(FUZZ_BUILD)/fuzz/{} -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 \
	          -artifact_prefix=$(FUZZ_BUILD)/artifacts/{}- -print_final_stats=1 \
	          $(FUZZ_BUILD)/corpus/{} fuzz/corpus/{} 2> $$log; \
	     then echo "== {}: $$(grep -aE "^Done|stat::average_exec_per_sec" $$log | tr -s " " | tr "\n" " ")"; \
	     else echo "== {}: FAILED"; tail -n 60 $$log; exit 1; fi'

# The search against every plan of two moves on random small boards, longer than make test
# plays it: DIFF_ROUNDS sets of seeds side by side, DIFF_BOARDS boards a block, clocks of 3 to 5 s.
DIFF_ROUNDS ?= $(JOBS)
DIFF_BOARDS ?= 25
differential: build
	@seq 1 $(DIFF_ROUNDS) | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  VM_DIFFERENTIAL_BOARDS=$(DIFF_BOARDS) VM_DIFFERENTIAL_SECONDS=5 xargs -P $(JOBS) -I{} sh -c \
	    'log=$(BUILD)/differential_{}.log; \
	     if VM_DIFFERENTIAL_ROUND={} $(BUILD)/tests/test_solver \
	          --gtest_filter="differential*:seeds/differential_block.*" > $$log 2>&1; \
	     then echo "== round {}: $$(grep -h "^block" $$log | awk "{b+=\$$3; w+=\$$5} END {print b \" boards, \" w \" won\"}")"; \
	     else echo "== round {}: FAILED"; grep -A12 Failure $$log; exit 1; fi'

# The monkey over every scene of a normal run for SOAK_FRAMES frames (SEED=N to replay one).
soak: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(BUILD)/voltmender-monkey \
	  --frames $(SOAK_FRAMES) --seed $(SEED)

# The web build: the game compiled to WebAssembly in $(WEB_BUILD), with its page, its content
# files and its fonts; make serve-web serves it on HOST (loopback unless told) at PORT.
WEB_BUILD ?= build-web
HOST ?= 127.0.0.1
PORT ?= 8000
# Emscripten's JavaScript tools find Debian's node modules only here.
WEB_ENV := NODE_PATH=/usr/share/nodejs
.PHONY: web web-deps serve-web
web-deps:
	@scripts/install-web-deps $(WEB_BUILD)/deps

$(WEB_BUILD)/CMakeCache.txt: | web-deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release

web: web-deps $(WEB_BUILD)/CMakeCache.txt
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target voltmender

# The web build in headless Chromium (Debian's, with playwright-core from the npm registry at
# the version web/test/package-lock.json names): level 0 won by touch, reloads, a screenshot
# against the desktop build's.
WEB_TEST := $(WEB_BUILD)/browser-test
.PHONY: test-web
test-web: web build
	@scripts/install-web-deps --browser
	@mkdir -p $(WEB_TEST)
	@cp web/test/package.json web/test/package-lock.json $(WEB_TEST)/
	@cd $(WEB_TEST) && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error; }
	node web/test/browser_test.mjs $(WEB_BUILD) $(BUILD)/voltmender $(BUILD)/voltmender-server $(WEB_TEST)

serve-web: web
	@echo "Serving $(WEB_BUILD) on http://$(HOST):$(PORT)/"
	python3 -m http.server $(PORT) --bind $(HOST) --directory $(WEB_BUILD)

format:
	find src tests bench tools fuzz server -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Configuring again first keeps compile_commands.json listing every source file there is.
style: deps $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) > /dev/null
	scripts/check-style $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
