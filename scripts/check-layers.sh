#!/usr/bin/env bash
# The layers as the includes show them, checked. Every include of one of our
# headers names its folder ("speech/espeak_engine.h"); only generated headers
# (moc output, the D-Bus adaptors) are bare. An include may run down the
# layers, never up or sideways:
#
#   reading    knows nothing but itself
#   speech     knows reading
#   platform   knows reading
#   core       knows reading, speech, platform: what the window and the tools
#              share that needs more than one of them
#   app        knows reading, speech, platform, core
#   tools      knows reading, speech, platform, core
#   test code  (testing/, and every folder's tests/, bench/ and fuzz/) knows
#              every production layer and testing/, and its own folder's files;
#              production never knows test code.
#
# Prints each include against the rules with its file and line and exits 1;
# with --graph prints how often each layer includes each other one instead.
#
#   scripts/check-layers.sh [--graph] [TREE]     (TREE: this checkout by default)
set -euo pipefail
mode=check
if [[ ${1:-} == --graph ]]; then
  mode=graph
  shift
fi
cd "${1:-$(dirname "$0")/..}"

folders=(reading speech platform core app tools testing desktop)
present=()
for folder in "${folders[@]}"; do [[ -d $folder ]] && present+=("$folder"); done

{
  # Our headers by file name, so that a bare include can be told apart from
  # a generated one, and named.
  find "${present[@]}" -name '*.h' -printf 'header %p\n'
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.cpp' --include='*.h' \
    "${present[@]}" | sed -E 's/^([^:]*):([0-9]+):.*"([^"]*)".*/include \1 \2 \3/'
} | awk -v mode="$mode" '
function top(path,  parts) { split(path, parts, "/"); return parts[1] }
# "reading/tests" for test code, "testing" for the support library, else the layer.
function group(path,  parts, n) {
  n = split(path, parts, "/")
  if (parts[1] == "testing") return "testing"
  if (n > 2 && (parts[2] == "tests" || parts[2] == "bench" || parts[2] == "fuzz"))
    return parts[1] "/" parts[2]
  return parts[1]
}
function is_test(g) { return g == "testing" || g ~ /\// }
BEGIN {
  knows["reading"] = " reading "
  knows["speech"] = " reading speech "
  knows["platform"] = " reading platform "
  knows["core"] = " reading speech platform core "
  knows["app"] = " reading speech platform core app "
  knows["tools"] = " reading speech platform core tools "
  failed = 0
}
$1 == "header" { n = split($2, parts, "/"); header[parts[n]] = $2; next }
$1 == "include" {
  file = $2; line = $3; target = $4
  from = group(file)
  if (target !~ /\//) {
    if (!(target in header)) next  # generated
    problem[++problems] = file ":" line ": \"" target "\" names no layer (it is " header[target] ")"
    target = header[target]
  }
  to = group(target)
  count[from " -> " to]++
  if (is_test(from)) {
    if (is_test(to) && to != from && to != "testing")
      problem[++problems] = file ":" line ": test code of " from " includes " target " of " to
  } else if (is_test(to)) {
    problem[++problems] = file ":" line ": production code includes test code " target
  } else if (index(knows[from], " " to " ") == 0) {
    problem[++problems] = file ":" line ": " from " may not include " target
  }
}
END {
  if (mode == "graph") {
    for (arrow in count) printf "%6d  %s\n", count[arrow], arrow | "sort -k2"
    exit 0
  }
  for (i = 1; i <= problems; ++i) print problem[i]
  if (problems > 0) {
    print problems " includes run against the layers" > "/dev/stderr"
    exit 1
  }
}'
