#!/usr/bin/env bash
# Builds the reader and starts it from the book's folder, as the reader expects.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build_dir=${TARNWELL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWELL_BUILD_TESTS=OFF
cmake --build "$build_dir" -j "$(nproc)" --target tarnwell-pipeline
exe="$PWD/$build_dir/tools/tarnwell-pipeline"

# The window is not built yet: show what the reader would hand the speech engine
# for a sample paragraph.
printf '%s\n' 'CHAPTER I' 'Mr. Brown left at 9 a.m. with Dr. Lee--"Who are you?!" he cried: "Answer me."' \
  | "$exe"
