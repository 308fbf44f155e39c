#!/usr/bin/env bash
# Times lumaris-search against grep -iP on the same translation file with the same
# expression, as whole processes that do the whole job: every program writes all
# the lines it finds to a file (grep stops at its first match when its output is
# /dev/null). grep is timed printing the lines and counting them (-c), rg printing
# the lines, and diatheke's regular-expression search where it is installed (once
# per query: it takes seconds). Prints the medians and the ratios to grep -iP.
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
# The importer only makes the data: with the data in place, lumaris-search alone.
targets=(lumaris-search)
[ -e "$build/translations/translation.1" ] || targets+=(lumaris-import)
if ! cmake --build "$build" -j2 --target "${targets[@]}" >"$build/compare-build.log" 2>&1; then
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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
before=$work/before
after=$work/after

# The children's user + system time, in milliseconds, between two `times`
# snapshots of this shell.
cpu_between() {
    awk 'function sec(t,  m) { m = t; sub(/m.*/, "", m); sub(/^[0-9]+m/, "", t); sub(/s$/, "", t); return m * 60 + t }
         FNR == 2 { v = (sec($1) + sec($2)) * 1000; if (NR == FNR) a = v; else b = v } END { printf "%.0f", b - a }' \
        "$before" "$after"
}

median() { sort -g | awk '{ t[NR] = $1 } END { m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.2f", m }'; }

# One run of a command, its output to $work/out; sets `wall` and `cpu` in milliseconds.
run_once() {
    local start end
    times >"$before"
    start=$EPOCHREALTIME
    "$@" >"$work/out" || [ $? -eq 1 ]
    end=$EPOCHREALTIME
    times >"$after"
    wall=$(awk -v a="${start/./}" -v b="${end/./}" 'BEGIN { printf "%.2f", (b - a) / 1000 }')
    cpu=$(cpu_between)
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

# Each query: lumaris-search's mode and words, and the expression the engine
# searches, which grep and rg get as it is (the word class written out, as the
# engine writes it). Case is ignored by all.
nonword='[^\p{L}\p{M}\p{N}_]'
word='[\p{L}\p{M}\p{N}_]'
# grep gets the expression with the non-word character looked behind, as the
# engine searches it (so grep -P too may look for the first letter); rg, whose
# default engine has no look-behind, gets it as a character.
queries=(
    "part|lord|lord|lord"
    "part|Methuselah|Methuselah|Methuselah"
    "root|bless|(?<=${nonword})bless|${nonword}bless"
    "exact|love|(?<=${nonword})love${nonword}|${nonword}love${nonword}"
    "part|the|the|the"
    "wildcard|b?ess*|(?<=${nonword})b${word}ess${word}*${nonword}|${nonword}b${word}ess${word}*${nonword}"
)

diatheke_module=""
if command -v diatheke >/dev/null; then
    modules=$(diatheke -b system -k modulelist 2>/dev/null || true)
    if [[ $modules == *"engKJV2006eb :"* ]]; then
        diatheke_module=engKJV2006eb
    fi
fi

cat "$file" >/dev/null # into the page cache
echo "File: $file ($(wc -c <"$file") bytes, $(wc -l <"$file") lines)"
echo "Median of $runs runs each, taken in turns; every program writes its lines to a file."
echo "Milliseconds: wall time, and processor time (user + system) in brackets."
echo "lumaris/grep: the median of the paired ratios (run i of each), wall (processor)."
echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-9s %-11s %15s %15s %15s %15s %15s %6s %6s %6s\n' \
    mode words lumaris-search "grep -iP" "grep -ciP" "rg -i" "lumaris/grep" found grep rg
summary=()
for query in "${queries[@]}"; do
    IFS='|' read -r mode words expression rg_expression <<<"$query"
    # A result is its line and the verse's own line break: count the non-empty lines.
    found=$("$search" --file "$file" --mode "$mode" "$words" | grep -c . || true)
    grep_found=$(grep -iP -- "$expression" "$file" | wc -l)
    rg_found=$(rg -i -- "$rg_expression" "$file" | wc -l)
    lw=() lc=() gw=() gc=() cw=() cc=() rw=() rc=() pw=() pc=()
    for ((i = 0; i < runs; i++)); do
        run_once "$search" --file "$file" --mode "$mode" "$words"
        lw+=("$wall") lc+=("$cpu")
        run_once grep -iP -- "$expression" "$file"
        gw+=("$wall") gc+=("$cpu")
        pw+=("$(ratio "${lw[-1]}" "$wall")") pc+=("$(ratio "${lc[-1]}" "$cpu")")
        run_once grep -ciP -- "$expression" "$file"
        cw+=("$wall") cc+=("$cpu")
        run_once rg -i -- "$rg_expression" "$file"
        rw+=("$wall") rc+=("$cpu")
    done
    m() { printf '%s\n' "$@" | median; }
    paired="$(m "${pw[@]}") ($(m "${pc[@]}"))"
    printf '%-9s %-11s %15s %15s %15s %15s %15s %6s %6s %6s\n' "$mode" "$words" \
        "$(m "${lw[@]}") ($(m "${lc[@]}"))" "$(m "${gw[@]}") ($(m "${gc[@]}"))" \
        "$(m "${cw[@]}") ($(m "${cc[@]}"))" "$(m "${rw[@]}") ($(m "${rc[@]}"))" \
        "$paired" "$found" "$grep_found" "$rg_found"
    summary+=("$(m "${pw[@]}")")
done
worst=$(printf '%s\n' "${summary[@]:0:5}" | sort -g | tail -1)
echo "Worst lumaris/grep -iP (wall) of the first five queries: $worst (target 2.0, goal 1.5)"

if [ -n "$diatheke_module" ]; then
    echo "diatheke -b $diatheke_module -s regex (one run each; it prints references, not lines):"
    for query in "${queries[@]:0:5}"; do
        IFS='|' read -r mode words _ <<<"$query"
        run_once diatheke -b "$diatheke_module" -s regex -o i -k "$words"
        d_wall=$wall d_cpu=$cpu
        run_once "$search" --file "$file" --mode "$mode" "$words"
        printf '%-9s %-11s %12s ms (%s)   lumaris/diatheke %s\n' "$mode" "$words" "$d_wall" "$d_cpu" \
            "$(ratio "$wall" "$d_wall")"
    done
else
    echo "diatheke: not installed, or without the $diatheke_module module; left out."
fi
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
