#!/usr/bin/env bash
# Installs what is missing, builds the reader, gives it real translations when it
# has none, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
lumaris_install_deps

BUILD_DIR="${LUMARIS_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DLUMARIS_BUILD_TESTS=OFF
cmake --build "$BUILD_DIR" -j2

mkdir -p "$BUILD_DIR/translations"
if [ -x tools/import/import-debian-modules.sh ] && [ -x "$BUILD_DIR/lumaris-import" ]; then
    tools/import/import-debian-modules.sh "$BUILD_DIR/translations" "$BUILD_DIR/lumaris-import" \
        || echo "run.sh: some Debian modules were not imported" >&2
fi

exec "$BUILD_DIR/lumaris" "$@"
