#!/usr/bin/env bash
# Builds the Debian package from a Release build and checks it with lintian:
#     scripts/build-deb.sh [BUILD_DIR]      # default build-deb; the .deb lands in it
# Installs what is missing first (see scripts/deps.sh). Exits non-zero when the
# build or lintian fails (errors and warnings both count).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
lumaris_install_deps

BUILD_DIR="${1:-build-deb}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DLUMARIS_BUILD_TESTS=OFF -DLUMARIS_SANITIZE=OFF
cmake --build "$BUILD_DIR" -j2
rm -f "$BUILD_DIR"/lumaris_*.deb
(cd "$BUILD_DIR" && cpack -G DEB)
deb=$(ls "$BUILD_DIR"/lumaris_*.deb)
echo "Package: $deb"
dpkg-deb --field "$deb"
# lintian refuses to run as root without this; it only reads the package.
lintian --allow-root --fail-on error,warning --display-info "$deb"
echo "lintian: no errors or warnings"
