#!/usr/bin/env bash
# Times lumaris-search against `grep -ciP` and `rg -c` on the same translation file
# with the same expression, as whole processes, and prints the medians and ratios.
#
#     bench/compare.sh [RUNS]
#
# RUNS (default 11, at least 5) runs of each program per query; the median counts.
# Builds lumaris-search and lumaris-import in a Release build of its own,
# build-bench (or $LUMARIS_BENCH_BUILD_DIR), not in the test build: the test build
# runs under AddressSanitizer, whose timings say nothing about the reader. The file
# is translation.1 (KJV) of the benchmark data, made by prepare-data.sh when missing.
# Run it after ./test.sh (or ./run.sh), which install the packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-11}
if ! [[ $runs =~ ^[0-9]+$ ]] || [ "$runs" -lt 5 ]; then
    echo "usage: bench/compare.sh [RUNS]   (RUNS >= 5)" >&2
    exit 2
fi
for tool in grep rg; do
    if ! command -v "$tool" >/dev/null; then
        echo "compare.sh: $tool is not installed (./test.sh installs it)" >&2
        exit 2
    fi
done

build=${LUMARIS_BENCH_BUILD_DIR:-build-bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMARIS_BUILD_TESTS=OFF >/dev/null
fi
if ! cmake --build "$build" -j2 --target lumaris-search lumaris-import >"$build/compare-build.log" 2>&1; then
    cat "$build/compare-build.log" >&2
    exit 2
fi
log=$build/prepare-data.log
if ! bench/prepare-data.sh "$build/translations" "$build/lumaris-import" >"$log" 2>&1; then
    cat "$log" >&2
    exit 2
fi
file=$build/translations/translation.1
search=$build/lumaris-search

# grep -P reads UTF-8 only in a UTF-8 locale.
export LC_ALL=C.UTF-8

before=$(mktemp)
after=$(mktemp)
trap 'rm -f "$before" "$after"' EXIT

# The children's user + system time, in milliseconds, between two `times`
# snapshots of this shell.
cpu_between() {
    awk 'function sec(t,  m) { m = t; sub(/m.*/, "", m); sub(/^[0-9]+m/, "", t); sub(/s$/, "", t); return m * 60 + t }
         FNR == 2 { v = (sec($1) + sec($2)) * 1000; if (NR == FNR) a = v; else b = v } END { printf "%.0f", b - a }' \
        "$before" "$after"
}

median() { sort -n | awk '{ t[NR] = $1 } END { m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.1f", m }'; }

# Runs the command RUNS times and sets `wall` and `cpu` to the medians, in
# milliseconds, of its wall time and of its processor time (user + system). On a
# machine shared with other work the wall time includes waiting for a processor;
# the processor time does not.
measure() {
    local walls=() cpus=() start end i
    for ((i = 0; i < runs; i++)); do
        times >"$before"
        start=$EPOCHREALTIME
        "$@" >/dev/null || [ $? -eq 1 ]
        end=$EPOCHREALTIME
        times >"$after"
        walls+=("$(( ${end/./} - ${start/./} ))")
        cpus+=("$(cpu_between)")
    done
    wall=$(printf '%s\n' "${walls[@]}" | awk '{ print $1 / 1000 }' | median)
    cpu=$(printf '%s\n' "${cpus[@]}" | median)
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

# Each query: lumaris-search options and words, and the expression the engine
# builds from them, which grep and rg get as it is. Case is ignored by all three.
queries=(
    "part|lord|lord"
    "part|Methuselah|Methuselah"
    "root|bless|\\Wbless"
    "exact|love|\\Wlove\\W"
    "wildcard|b?ess*|\\Wb\\wess\\w*\\W"
)

cat "$file" >/dev/null # into the page cache
echo "File: $file ($(wc -c <"$file") bytes, $(wc -l <"$file") lines)"
echo "Median of $runs runs each, milliseconds: wall time, and processor time (user + system) in brackets."
echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-9s %-11s %15s %15s %15s %13s %13s %6s %6s %6s\n' \
    mode words lumaris-search "grep -ciP" "rg -c" "lumaris/grep" "lumaris/rg" found grep rg
for query in "${queries[@]}"; do
    IFS='|' read -r mode words expression <<<"$query"
    # A result is its line and the verse's own line break: count the non-empty lines.
    found=$("$search" --file "$file" --mode "$mode" "$words" | grep -c . || true)
    grep_count=$(grep -ciP -- "$expression" "$file" || true)
    rg_count=$(rg -c -i -- "$expression" "$file" || echo 0)
    measure "$search" --file "$file" --mode "$mode" "$words"
    l_wall=$wall l_cpu=$cpu
    measure grep -ciP -- "$expression" "$file"
    g_wall=$wall g_cpu=$cpu
    measure rg -c -i -- "$expression" "$file"
    r_wall=$wall r_cpu=$cpu
    printf '%-9s %-11s %15s %15s %15s %13s %13s %6s %6s %6s\n' "$mode" "$words" \
        "$l_wall ($l_cpu)" "$g_wall ($g_cpu)" "$r_wall ($r_cpu)" \
        "$(ratio "$l_wall" "$g_wall") ($(ratio "$l_cpu" "$g_cpu"))" \
        "$(ratio "$l_wall" "$r_wall") ($(ratio "$l_cpu" "$r_cpu"))" "$found" "$grep_count" "$rg_count"
done
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
