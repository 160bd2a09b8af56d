#!/bin/bash
# How often each row of the pronunciation table fires in a whole reading of a
# book: the listed rows, which apply to every book, and the novel's own rows,
# tuned to its words. For each row, the first sentences it fired in are shown
# as the table left them, to judge whether it misfires there (a row whose
# guard holds in most sentences, as the first does, shows none).
#
#   scripts/count-row-firings.sh BOOK [EXAMPLES]
#
# BOOK is any book tarnwell-pipeline reads; EXAMPLES (3 by default) is how
# many sentences to show per row. Needs a built tree (build/tools/).
set -euo pipefail
book=${1:?usage: $0 BOOK [EXAMPLES]}
examples=${2:-3}
pipeline=${TARNWELL_PIPELINE:-"$(dirname "$0")/../build/tools/tarnwell-pipeline"}

# --trace writes each utterance to standard output, then its rows to standard
# error, flushed in that order, so the two streams interleave line by line.
"$pipeline" --trace "$book" 2>&1 | awk -v examples="$examples" '
  /^rows:/ {
    line = $0
    sub(/ chapter: [0-9]+$/, "", line)
    sub(/^rows:/, "", line)
    while (match(line, /^ (#[0-9]+|book [0-9]+) "([^"\\]|\\.)*"/)) {
      row = substr(line, 2, RLENGTH - 1)
      line = substr(line, RLENGTH + 1)
      id = row; sub(/ ".*$/, "", id)
      count[id]++
      guard[id] = substr(row, length(id) + 2)
      if (shown[id] < examples) {
        sentence[id] = sentence[id] "\n      " last
        shown[id]++
      }
    }
    utterances++
    next
  }
  { last = $0 }
  END {
    for (id in count) {
      if (id ~ /^book/) { bookRows++; bookFirings += count[id] }
      else { listedRows++; listedFirings += count[id] }
    }
    printf "utterances: %d\n", utterances
    printf "listed rows that fired: %d, %d times\n", listedRows, listedFirings
    printf "novel rows that fired: %d, %d times\n", bookRows, bookFirings
    sorter = "sort -k1,1nr"
    for (id in count) printf "%8d  %-9s %s\n", count[id], id, guard[id] | sorter
    close(sorter)
    print "where they fired:"
    for (id in sentence) {
      if (count[id] * 2 < utterances) printf "  %s %s:%s\n", id, guard[id], sentence[id]
    }
  }'
