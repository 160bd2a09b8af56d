#!/usr/bin/env bash
# Checks that our C++ files are formatted as the root .clang-format says
# (clang-format 14, Debian's). Lists every file that is not, with a diff of
# what clang-format would change, and exits 1; exits 0 when all are.
#
#   scripts/check-format.sh [FILE...]    (all tracked .cpp and .h files by default)
#   scripts/check-format.sh --fix [FILE...]   formats them in place instead
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z $formatter ]]; then
  echo "check-format: clang-format is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

fix=false
if [[ ${1:-} == --fix ]]; then
  fix=true
  shift
fi

files=("$@")
if ((${#files[@]} == 0)); then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

if $fix; then
  "$formatter" -i --style=file "${files[@]}"
  exit 0
fi

# One clang-format over all the files says whether any differs, many times
# faster than one per file; only then is each file diffed to show what.
if "$formatter" --style=file --dry-run --Werror "${files[@]}" 2>/dev/null; then
  exit 0
fi
unformatted=0
for file in "${files[@]}"; do
  if ! diff -u --label "$file" --label "$file (formatted)" "$file" \
    <("$formatter" --style=file --assume-filename="$file" <"$file"); then
    unformatted=$((unformatted + 1))
  fi
done
if ((unformatted > 0)); then
  echo "check-format: $unformatted of ${#files[@]} files are not formatted" \
    "(scripts/check-format.sh --fix FILE... formats them)" >&2
  exit 1
fi
