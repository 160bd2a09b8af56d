#!/usr/bin/env bash
# The layer check refuses every arrow the layers forbid and lets the allowed
# ones pass: each case is a tiny tree of one including file and the headers it
# names, checked by scripts/check-layers.sh.
set -euo pipefail
check=$(cd "$(dirname "$0")/.." && pwd)/check-layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# case name | including file | include | expected: "ok" or a part of the complaint
while IFS='|' read -r name from include expected; do
  [[ -z $name || $name == \#* ]] && continue
  tree=$scratch/$name
  mkdir -p "$tree"
  for header in reading/text.h speech/engine.h platform/ini.h core/voice.h app/window.h \
    tools/options.h testing/folder.h speech/tests/fixture.h; do
    mkdir -p "$tree/$(dirname "$header")"
    : >"$tree/$header"
  done
  mkdir -p "$tree/$(dirname "$from")"
  printf '#include "%s"\n' "$include" >"$tree/$from"
  if output=$("$check" "$tree" 2>&1); then
    outcome=ok
  else
    outcome=$output
  fi
  if [[ $expected == ok && $outcome != ok ]] || [[ $expected != ok && $outcome != *"$expected"* ]]; then
    echo "FAIL $name: $from includes \"$include\"; expected '$expected', got '$outcome'"
    failures=$((failures + 1))
  fi
done <<'CASES'
# Down the layers.
speech knows reading|speech/a.cpp|reading/text.h|ok
platform knows reading|platform/a.cpp|reading/text.h|ok
core knows speech|core/a.cpp|speech/engine.h|ok
core knows platform|core/a.cpp|platform/ini.h|ok
app knows core|app/a.cpp|core/voice.h|ok
tools knows speech|tools/export/a.cpp|speech/engine.h|ok
a layer knows itself|platform/a.cpp|platform/ini.h|ok
# Up.
reading knows nothing|reading/a.cpp|speech/engine.h|reading may not include speech/engine.h
speech knows no core|speech/a.cpp|core/voice.h|speech may not include core/voice.h
platform knows no app|platform/a.cpp|app/window.h|platform may not include app/window.h
core knows no tools|core/a.cpp|tools/options.h|core may not include tools/options.h
# Sideways.
speech knows no platform|speech/a.cpp|platform/ini.h|speech may not include platform/ini.h
platform knows no speech|platform/a.cpp|speech/engine.h|platform may not include speech/engine.h
app knows no tools|app/a.cpp|tools/options.h|app may not include tools/options.h
tools know no app|tools/a.cpp|app/window.h|tools may not include app/window.h
# Test code.
production knows no testing|speech/a.cpp|testing/folder.h|production code includes test code testing/folder.h
production knows no tests|speech/a.cpp|speech/tests/fixture.h|production code includes test code speech/tests/fixture.h
tests know testing|app/tests/a.cpp|testing/folder.h|ok
tests know every layer|reading/tests/a.cpp|platform/ini.h|ok
tests know their own folder|speech/tests/a.cpp|speech/tests/fixture.h|ok
tests know no other tests|app/tests/a.cpp|speech/tests/fixture.h|test code of app/tests includes speech/tests/fixture.h
testing knows the layers|testing/a.cpp|speech/engine.h|ok
# Names.
a bare include of ours names no layer|speech/a.cpp|engine.h|names no layer (it is speech/engine.h)
a generated header is no one's|app/a.cpp|window.moc|ok
CASES

if ((failures > 0)); then
  echo "$failures layer cases failed"
  exit 1
fi
echo "every layer case holds"
