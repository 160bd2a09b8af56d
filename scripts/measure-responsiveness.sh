#!/usr/bin/env bash
# Measures how the window behaves while it reads aloud (processor use, expose
# to repaint) on a private X server and a private sound server with a null
# sink, both ended when the measurement ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TARNWELL_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTARNWELL_BUILD_TESTS=OFF \
  -DTARNWELL_BUILD_BENCHMARKS=ON > /dev/null
cmake --build "$build_dir" -j "$(nproc)" --target reading_responsiveness > /dev/null

runtime=$(mktemp -d)
cleanup() {
  [[ -n ${pulse_pid:-} ]] && kill "$pulse_pid" 2> /dev/null || true
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

# Without backing store, so that an uncovered window must repaint.
Xvfb :97 -screen 0 1024x768x24 -nolisten tcp -bs > /dev/null 2>&1 &
xvfb_pid=$!
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
  -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1 socket=$runtime/pulse" \
  > /dev/null 2>&1 &
pulse_pid=$!
for _ in $(seq 100); do [[ -S $runtime/pulse && -e /tmp/.X11-unix/X97 ]] && break; sleep 0.05; done

DISPLAY=:97 QT_QPA_PLATFORM=xcb PULSE_SERVER="unix:$runtime/pulse" \
  "$build_dir/app/bench/reading_responsiveness"
