# Plain entry points: `make demo` runs labdesk, the demo host, on the demo
# database; `make test` configures, builds and runs every test.
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
CONFIGURE = cmake -S . -G "$(GENERATOR)" -DLABLOOKUP_WERROR=ON

.PHONY: demo test test-sanitize test-32 test-windows test-valgrind test-fuzz coverage ci deps clean \
  packages test-packages tidy format-check

# labdesk in this terminal, with what it needs built (it loads the lookup
# library at run time); on the demo database, which it makes on first run.
# Extra arguments: make demo DEMO_ARGS="--tech AMS1".
demo: deps
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j $(JOBS) --target labdesk
	LABDESK_DB= build/host/labdesk/labdesk $(DEMO_ARGS)

test: deps
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(JOBS)

# clang-tidy (.clang-tidy) over the library's folders, the stand-in host's
# and the kit's, every finding an error, with the compile commands of the
# build of `make test`. Those are gcc's: clang-tidy passes over the warning
# options only gcc knows.
TIDY_FOLDERS := lookups|picklist|concheck|common|host|hostcheck
tidy:
	@scripts/install-deps --lint
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	run-clang-tidy -p build -j $(JOBS) -quiet -extra-arg=-Wno-unknown-warning-option \
	  '^$(CURDIR)/($(TIDY_FOLDERS))/'

# Every tracked C and C++ source and header laid out as .clang-format says;
# `clang-format -i FILE` lays one out.
format-check:
	@scripts/install-deps --lint
	git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	$(CONFIGURE) -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLABLOOKUP_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# The 32-bit library and its unit tests, pointer fields 4 bytes wide.
test-32: deps
	$(CONFIGURE) -B build-32 -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_C_FLAGS=-m32 -DCMAKE_CXX_FLAGS=-m32
	cmake --build build-32 -j $(JOBS)
	ctest --test-dir build-32 --output-on-failure -j $(JOBS)

# The Windows DLL, cross-built with mingw-w64 (scripts/install-deps --ci),
# for i686, the host's own kind, and x86_64: each with its export table
# checked and its unit tests run, the i686 ones under the 32-bit wine
# (wine32), the x86_64 ones under wine64, where they are installed. Under
# load wine now and then fails to start a program at all (no output,
# 0.01 s): there a test fails only when all three of its tries fail.
test-windows: deps
	$(CONFIGURE) -B build-win32 -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) --toolchain cmake/mingw-w64-i686.cmake
	cmake --build build-win32 -j $(JOBS)
	ctest --test-dir build-win32 --output-on-failure -j $(JOBS) --repeat until-pass:3
	$(CONFIGURE) -B build-win64 -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) --toolchain cmake/mingw-w64-x86_64.cmake
	cmake --build build-win64 -j $(JOBS)
	ctest --test-dir build-win64 --output-on-failure -j $(JOBS) --repeat until-pass:3

# Memcheck over every GoogleTest program: 0 errors and 0 leaked bytes.
# VALGRIND_BUILD=build reuses the build of `make test`, whose configuration
# is the same, instead of building again (CI does).
VALGRIND_BUILD ?= build-valgrind
test-valgrind: deps
	scripts/test-valgrind $(VALGRIND_BUILD)

# Every fuzz corpus replayed, then each target fuzzed for FUZZ_SECONDS (clang).
FUZZ_SECONDS ?= 60
test-fuzz: deps
	scripts/fuzz --build build-fuzz --time $(FUZZ_SECONDS)

# Branch coverage of the library's own folders, as one figure.
coverage: deps
	scripts/coverage build-coverage

# The Debian packages, built the Debian way from a copy of the tree in
# build-deb/src, so that dpkg-buildpackage's ../*.deb land in build-deb/;
# then lintian, which fails the target on an error, and the library search
# paths of every program and library the packages hold (none may search the
# working folder). The tests run in the other targets (nocheck); warnings are
# errors, as in every CI build.
DEB_DIR := build-deb
packages:
	@scripts/install-deps $(if $(DEPS_PROFILE),$(DEPS_PROFILE),--packages)
	rm -rf $(DEB_DIR)
	mkdir -p $(DEB_DIR)/src
	tar -cf - --exclude='./build*' --exclude=./.git --exclude=./.cache . | tar -xf - -C $(DEB_DIR)/src
	cd $(DEB_DIR)/src && DEB_BUILD_OPTIONS="nocheck parallel=$(JOBS)" LABLOOKUP_WERROR=ON \
	  dpkg-buildpackage -us -uc -b
	lintian --fail-on error --info $(DEB_DIR)/*.changes
	python3 tests/packaging/check_search_paths.py --debs $(DEB_DIR)/*.deb

# Installs the packages of `make packages` (as root), runs the programs from
# /usr/bin, then purges them again and checks they are gone.
test-packages:
	scripts/test-packages $(DEB_DIR)

ci: tidy format-check test packages test-sanitize test-32 test-windows test-valgrind test-fuzz coverage

# Checks the tools and libraries the build needs; installs what is missing
# when it may (root, or password-less sudo), else says what to install.
deps:
	@scripts/install-deps $(DEPS_PROFILE)

clean:
	rm -rf build build-sanitize build-32 build-win32 build-win64 build-valgrind build-fuzz \
	  build-coverage $(DEB_DIR)
