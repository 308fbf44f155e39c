#!/usr/bin/env bash
# Builds the tests that start threads under ThreadSanitizer and runs them: only
# those targets, in a build folder of their own (run by ./test.sh).
#     scripts/tsan.sh [BUILD_DIR]      # default build-tsan
# Qt and the system's libraries are not built for ThreadSanitizer, so it cannot
# see their locks; tests/tsan.supp names those frames, never our own code.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${LUMARIS_TSAN_BUILD_DIR:-build-tsan}}

# Each starts threads of its own or drives a part that does: the catalogue's
# worker, the settings writer killed mid-write, the module list's and the
# translation manager's workers (also through its dialog), the speech engine's
# thread, the exporter's FIFO reader. The window's own reading tests are not here:
# they hand the fake engine's Qt strings between threads, and the reference counts
# of Qt's implicit sharing live in the uninstrumented Qt, so ThreadSanitizer reports
# every such string freed by the other thread; the speech tests cover that thread.
tests=(tst_translationcatalogue tst_settingskill tst_modulelist tst_translationmanager tst_hostilesource
    tst_translationmanagerdialog tst_enginespeaker tst_speechsystem tst_exporter)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DLUMARIS_TSAN=ON -DLUMARIS_WERROR=ON -DLUMARIS_BUILD_BENCH=OFF \
    >/dev/null
cmake --build "$build" -j2 --target "${tests[@]}"

export QT_QPA_PLATFORM=offscreen
# Qt's QProcess starts its child from a process with threads; libspeechd's parsing
# of the voice list takes minutes with strstr intercepted (as under ASan).
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp second_deadlock_stack=1 die_after_fork=0 intercept_strstr=0"
pattern="^($(IFS='|' && echo "${tests[*]}"))\$"
ctest --test-dir "$build" --output-on-failure -j2 -R "$pattern"
