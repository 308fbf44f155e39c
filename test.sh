#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then builds the programs as a
# user's Release build does and runs the threaded tests under ThreadSanitizer.
# Every build here treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
lumaris_install_deps

# Every source file follows the repository's .clang-format; the build does not
# start until they all do. One clang-format run over all of them: it names each
# offending file in its diagnostics.
mapfile -t SOURCES < <(find src tools tests bench -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
FORMAT_LOG=$(mktemp)
trap 'rm -f "$FORMAT_LOG"' EXIT
if ! clang-format --dry-run --Werror "${SOURCES[@]}" >/dev/null 2>"$FORMAT_LOG"; then
    mapfile -t UNFORMATTED < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
        "$FORMAT_LOG" | sort -u)
    if [ "${#UNFORMATTED[@]}" -eq 0 ]; then
        cat "$FORMAT_LOG" >&2
        exit 1
    fi
    echo "These files do not follow .clang-format (fix with: clang-format -i FILE):" >&2
    printf '  %s\n' "${UNFORMATTED[@]}" >&2
    exit 1
fi

BUILD_DIR="${LUMARIS_TEST_BUILD_DIR:-build-test}"
# The benchmarks are built too (not run: they need full-size data), so they keep compiling.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DLUMARIS_SANITIZE=ON -DLUMARIS_BUILD_BENCH=ON -DLUMARIS_WERROR=ON
cmake --build "$BUILD_DIR" -j2
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j2
# Installed like a desktop app: staged install, desktop entry, metainfo, manual pages,
# and the installed lumaris-search on a translation in the user's data folder.
scripts/check-install.sh "$BUILD_DIR"

# The programs as run.sh and the Debian package build them: optimisation brings
# warnings of its own (inlining, value ranges), and those must not reach a user's build.
RELEASE_DIR="${LUMARIS_RELEASE_BUILD_DIR:-build-release}"
cmake -S . -B "$RELEASE_DIR" -DCMAKE_BUILD_TYPE=Release -DLUMARIS_BUILD_TESTS=OFF -DLUMARIS_WERROR=ON
cmake --build "$RELEASE_DIR" -j2

# The tests that start threads, under ThreadSanitizer.
scripts/tsan.sh
