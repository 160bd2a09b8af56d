#!/usr/bin/env bash
# Runs the tests that start private X servers and D-Bus buses ROUNDS times
# under `ctest -j 4` while stress-ng keeps LOAD processor workers busy, and
# counts the rounds in which any failed: a race between parallel private
# servers shows as a rare failure, not in one run.
#
#   scripts/repeat-desktop-tests.sh [ROUNDS] [LOAD]    (30 and 2 by default)
#
# Runs the build in $TARNWELL_BUILD_DIR (build by default), built beforehand;
# package_test needs the whole of it, as cpack installs everything.
# $TARNWELL_REPEAT_TESTS, a ctest -R pattern, narrows or widens the set.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-30}
load=${2:-2}
build_dir=${TARNWELL_BUILD_DIR:-build}
default_tests='_x_test$|^PrivateXServer|PrivateXServerProgram|^media_keys_test$'
default_tests+='|^system_voice_window_test$|^desktop_session_test$|^accessibility_test$'
default_tests+='|^screen_reader_speech_test$|^package_test$'
tests=${TARNWELL_REPEAT_TESTS:-$default_tests}
logs=$(mktemp -d)
stress_pid=
cleanup() {
  if [[ -n $stress_pid ]]; then
    kill "$stress_pid" 2> /dev/null || true
    wait "$stress_pid" 2> /dev/null || true
  fi
}
trap cleanup EXIT
if ((load > 0)); then
  command -v stress-ng > /dev/null || { echo "stress-ng is missing: install stress-ng" >&2; exit 1; }
  stress-ng --cpu "$load" --quiet &
  stress_pid=$!
fi
echo "tests: $(ctest --test-dir "$build_dir" -N -R "$tests" | grep -c 'Test *#')"
failed_rounds=0
for ((round = 1; round <= rounds; round++)); do
  log=$logs/round-$round.log
  start=$SECONDS
  if QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" -j 4 -R "$tests" \
    --output-on-failure > "$log" 2>&1; then
    echo "round $round: passed ($((SECONDS - start)) s)"
  else
    failed_rounds=$((failed_rounds + 1))
    echo "round $round: FAILED ($((SECONDS - start)) s):" \
      "$(grep -E '\*\*\*(Failed|Timeout|Exception)' "$log" | awk '{print $4}' | tr '\n' ' ')"
  fi
done
echo "$failed_rounds of $rounds rounds failed; logs in $logs"
((failed_rounds == 0))
