#!/usr/bin/env bash
# The format check passes a set of formatted files and fails a set with any
# unformatted one, naming just that one with its diff: each case is a tiny
# folder of files under the root .clang-format, checked by
# scripts/check-format.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/scripts/check-format.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/.clang-format" "$scratch/"

formatted='int main() {
  return 0;
}'
unformatted='int  main( ){return 0;}'

failures=0
# case name | files as name:kind (f formatted, u unformatted) | expected:
# "ok", or the lines the complaint must hold, separated by ";"
while IFS='|' read -r name files expected; do
  [[ -z $name || $name == \#* ]] && continue
  folder=$scratch/${name// /_}
  mkdir -p "$folder"
  paths=()
  for entry in $files; do
    file=$folder/${entry%%:*}
    if [[ ${entry##*:} == f ]]; then
      printf '%s\n' "$formatted" >"$file"
    else
      printf '%s\n' "$unformatted" >"$file"
    fi
    paths+=("$file")
  done
  if output=$("$check" "${paths[@]}" 2>&1); then
    outcome=ok
  else
    outcome=$output
  fi
  ok=true
  if [[ $expected == ok ]]; then
    [[ $outcome == ok ]] || ok=false
  else
    [[ $outcome != ok ]] || ok=false
    IFS=';' read -ra wanted <<<"$expected"
    for part in "${wanted[@]}"; do
      [[ $outcome == *"$part"* ]] || ok=false
    done
  fi
  if ! $ok; then
    echo "FAIL $name: expected '$expected', got '$outcome'"
    failures=$((failures + 1))
  fi
done <<'CASES'
one formatted file|a.cpp:f|ok
several formatted files|a.cpp:f b.h:f c.cpp:f|ok
one unformatted file|a.cpp:u|a.cpp (formatted);-int  main( ){return 0;};1 of 1 files are not formatted
one unformatted among formatted|a.cpp:f b.h:u c.cpp:f|b.h (formatted);1 of 3 files are not formatted
every file unformatted|a.cpp:u b.h:u|a.cpp (formatted);b.h (formatted);2 of 2 files are not formatted
CASES

# The formatted files of a mixed set get no diff.
folder=$scratch/mixed_names
mkdir -p "$folder"
printf '%s\n' "$formatted" >"$folder/clean.cpp"
printf '%s\n' "$unformatted" >"$folder/messy.cpp"
output=$("$check" "$folder/clean.cpp" "$folder/messy.cpp" 2>&1) || true
if [[ $output == *"clean.cpp (formatted)"* ]]; then
  echo "FAIL a formatted file got a diff: $output"
  failures=$((failures + 1))
fi

if ((failures > 0)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
