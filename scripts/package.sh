#!/usr/bin/env bash
# Builds the Debian package, tarnwell_<version>_<architecture>.deb, in its own
# build folder (build-package/ unless TARNWELL_PACKAGE_BUILD_DIR says otherwise).
# Install it with: apt install ./build-package/tarnwell_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build_dir=${TARNWELL_PACKAGE_BUILD_DIR:-build-package}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWELL_BUILD_TESTS=OFF
cmake --build "$build_dir" -j "$(nproc)"
(cd "$build_dir" && cpack -G DEB)
ls "$build_dir"/tarnwell_*.deb
