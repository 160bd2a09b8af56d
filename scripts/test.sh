#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the unit and window tests
# (g++), then, in a clang build with ASan + UBSan, a short smoke run of every
# fuzzer and the main window tests again (a use after free must fail the run,
# not pass by luck).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The includes follow the layers (also a ctest test; here it fails before the build).
scripts/check-layers.sh

jobs=$(nproc)
build_dir=${TARNWELL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWELL_BUILD_TESTS=ON
cmake --build "$build_dir" -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"

fuzz_dir=${TARNWELL_FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTARNWELL_BUILD_TESTS=ON -DTARNWELL_BUILD_APP=ON -DTARNWELL_BUILD_FUZZERS=ON
cmake --build "$fuzz_dir" -j "$jobs" --target tarnwell_fuzzers tarnwell_window_tests
ctest --test-dir "$fuzz_dir" --output-on-failure -L 'fuzz|window' -j "$jobs"
