#!/usr/bin/env bash
# Builds the reader and starts it from the book's folder: it opens
# "The Voyage of Jasper Tarnwell.rtf" from the current directory and keeps its
# settings file (tarnwell.INI) beside the executable.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build_dir=${TARNWELL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWELL_BUILD_TESTS=OFF
cmake --build "$build_dir" -j "$(nproc)" --target tarnwell
exe="$PWD/$build_dir/app/tarnwell"

cd book
exec "$exe"
