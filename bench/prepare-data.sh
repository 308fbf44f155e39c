#!/bin/sh
# Makes the benchmark data: ten full-size translation files in DIR. The three
# Bibles that Debian ships as SWORD modules (KJV, WEB, RV 1909) are imported as
# translation.1 .. translation.3, and copied round as translation.4 .. 10.
#
#     bench/prepare-data.sh [DIR [IMPORTER]]
#
# DIR defaults to build-bench/translations (the folder lumaris-bench reads by
# default when built in build-bench), IMPORTER to the lumaris-import beside it.
# Files already in DIR are kept. Installs nothing: the sword-text-* packages must
# be there (./test.sh and ./run.sh install them).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-bench/translations}
importer=${2:-$(dirname "$dir")/lumaris-import}
wanted=10
imported=3

if [ ! -e "$dir/translation.1" ]; then
    if [ ! -x "$importer" ]; then
        echo "prepare-data.sh: no importer at $importer; build the lumaris-import target first" >&2
        exit 2
    fi
    "$root/tools/import/import-debian-modules.sh" "$dir" "$importer"
fi
for n in $(seq 1 $imported); do
    if [ ! -s "$dir/translation.$n" ]; then
        echo "prepare-data.sh: $dir/translation.$n is missing; import it or empty $dir and run again" >&2
        exit 2
    fi
done
for n in $(seq $((imported + 1)) $wanted); do
    if [ ! -e "$dir/translation.$n" ]; then
        cp "$dir/translation.$(( (n - 1) % imported + 1 ))" "$dir/translation.$n"
    fi
done
echo "prepare-data.sh: $dir holds translation.1 .. translation.$wanted"
