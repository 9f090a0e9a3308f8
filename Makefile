# Front door: `make run` plays, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean format format-check tidy

deps:
	@bash scripts/install-deps.sh

# CMAKE_ARGS adds settings to the configure step (CI: batched files and line tables).
CMAKE_ARGS ?=

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/app/pellimore $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300 -j $(JOBS)

bench: build
	./$(BUILD)/bench/pellimore_bench

# The C++ sources under the style of .clang-format (format rewrites them,
# format-check lists the files it would change and fails when there are any).
FORMAT_FILES = $(shell git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')

format: deps
	@clang-format -i $(FORMAT_FILES)

format-check: deps
	@clang-format --dry-run --Werror $(FORMAT_FILES)

# clang-tidy (.clang-tidy) over src/, from build/'s compile commands; slow (a
# full run is many minutes), so CI does not run it. FILES= narrows it.
TIDY_FILES ?= $(shell git ls-files 'src/*.cpp')
tidy: configure
	@run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) $(if $(FILES),$(FILES),$(TIDY_FILES))

clean:
	rm -rf $(BUILD)
