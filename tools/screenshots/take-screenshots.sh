#!/bin/sh
# Writes docs/screenshots/*.png from the reader on the Debian Bibles, offscreen:
#     tools/screenshots/take-screenshots.sh [BUILD_DIR]    # default build, as run.sh makes it
# Needs sword-text-kjv, sword-text-web and sword-text-sparv (scripts/deps.sh). Builds
# lumaris-import and lumaris-screenshots in BUILD_DIR, configuring it as run.sh does
# when it is not a build folder yet. Nothing outside a temporary folder is written
# but the pictures: settings and data stay apart.
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMARIS_BUILD_TESTS=OFF
fi
cmake --build "$build" -j2 --target lumaris-import lumaris-screenshots lumaris-manager

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/shared"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
mkdir -p "$HOME"
tools/import/import-debian-modules.sh "$work/app/translations" "$build/lumaris-import"
# The Spanish text once more in Orthodox numbering, for the Psalm in both numberings.
"$build/lumaris-import" --numbering orthodox --name "RV 1909 (православна номерация)" \
    spaRV1909eb "$work/app/translations/translation.4"

mkdir -p docs/screenshots
"$build/lumaris-screenshots" "$work/app" docs/screenshots
# The reading window and the translation manager once more, on a 1280 x 1024 screen
# scaled to 200 % (the offscreen screen is 800 x 600 device pixels unless told).
cat >"$work/screen.json" <<'EOF'
{"screens": [{"name": "scaled", "x": 0, "y": 0, "width": 2560, "height": 2048,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
EOF
# Settings of its own: the run above leaves the dark theme chosen.
XDG_CONFIG_HOME="$work/config-scaled" QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" QT_SCALE_FACTOR=2 \
    "$build/lumaris-screenshots" --scaled "$work/app" docs/screenshots
ls -l docs/screenshots
