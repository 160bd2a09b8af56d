#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the unit and window tests
# (g++), then, in a clang build with ASan + UBSan, a short smoke run of every
# fuzzer and the main window tests again (a use after free must fail the run,
# not pass by luck).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The includes follow the layers (also a ctest test; here it fails before the build),
# and every C++ file is formatted as .clang-format says.
scripts/check-layers.sh
scripts/check-format.sh

jobs=$(nproc)
# Both builds link with lld, several times faster than ld on the many test
# programs, and keep only line tables for debug info: enough for the file and
# line of a failure or a sanitiser's report, while full debug info is a large
# part of compiling and linking them.
linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
  -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)
build_dir=${TARNWELL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWELL_BUILD_TESTS=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "${linker[@]}"
cmake --build "$build_dir" -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"

# Sanitised code is customarily built at -O1: its checks stay as strict, and
# it compiles about a fifth faster than at -O2 with full debug info.
fuzz_dir=${TARNWELL_FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" "${linker[@]}" \
  -DTARNWELL_BUILD_TESTS=ON -DTARNWELL_BUILD_APP=ON -DTARNWELL_BUILD_FUZZERS=ON
cmake --build "$fuzz_dir" -j "$jobs" --target tarnwell_fuzzers tarnwell_window_tests
ctest --test-dir "$fuzz_dir" --output-on-failure -L 'fuzz|window' -j "$jobs"
