#!/usr/bin/env bash
# How well a listener understands each built-in voice: speaks chapter 1 with
# every built-in voice at 1.0x (tarnwell-pipeline --wav, the reader's own
# pipeline and mapping), and plain espeak-ng on the raw text for comparison,
# then lets Debian's speech recogniser (pocketsphinx, en-us model) write down
# what it heard. Prints each voice's word error rate and its pace.
#
# A benchmark, not a test: the figures depend on the recogniser, and nothing
# here passes or fails.
#
# Normalisation, the same for the book's text and for what was heard: lower
# case; the heading "CHAPTER I" as spoken ("chapter one"); hyphens and dashes
# split words; every other character but letters and apostrophes inside a word
# dropped. Chapter 1 holds no numerals.
# WER = word-level Levenshtein distance / words of the book's text.
# Words per minute = words of the book's text / length of the WAV, pauses included.
#
# Usage: scripts/measure-intelligibility.sh [BUILD_DIR]   (default: build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
chapter="$root/book/source/chapter-01.txt"
pipeline="$build/tools/tarnwell-pipeline"

needed=(pocketsphinx pocketsphinx-en-us sox espeak-ng python3)
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} > 0)); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [[ ! -x "$pipeline" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j2 --target tarnwell-pipeline >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
model=/usr/share/pocketsphinx/model/en-us

normalise() {
  python3 -c '
import re, sys
text = sys.stdin.read()
text = re.sub(r"\bCHAPTER I\b", "chapter one", text)
text = text.lower().replace("\u2019", "'"'"'")
text = re.sub(r"[-\u2013\u2014]", " ", text)
words = []
for raw in text.split():
    word = re.sub(r"[^a-z'"'"']", "", raw).strip("'"'"'")
    if word:
        words.append(word)
print(" ".join(words))'
}

wer() {  # reference-file hypothesis-file
  python3 - "$1" "$2" <<'PY'
import sys
ref = open(sys.argv[1]).read().split()
hyp = open(sys.argv[2]).read().split()
previous = list(range(len(hyp) + 1))
for i, r in enumerate(ref, 1):
    current = [i] + [0] * len(hyp)
    for j, h in enumerate(hyp, 1):
        current[j] = min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (r != h))
    previous = current
print(f"{100.0 * previous[-1] / len(ref):.1f}")
PY
}

# Decodes a WAV of any format: 16 kHz mono 16-bit first, as the model wants.
recognise() {  # wav-file hypothesis-file
  sox "$1" -r 16000 -c 1 -b 16 "$work/16k.wav"
  pocketsphinx_continuous -infile "$work/16k.wav" -hmm "$model/en-us" \
    -lm "$model/en-us.lm.bin" -dict "$model/cmudict-en-us.dict" -logfn /dev/null |
    normalise >"$2"
}

normalise <"$chapter" >"$work/reference.txt"
words=$(wc -w <"$work/reference.txt")

# id|label: eSpeak NG's en-us, then every Flite voice (rms is the reader's own).
voices=("en-us|eSpeak NG en-us")
while IFS=$'\t' read -r id name; do
  [[ "$id" == flite:* ]] && voices+=("$id|$name")
done < <("$pipeline" --voices)

printf '%s words in chapter 1, recognised by pocketsphinx (en-us)\n\n' "$words"
printf '%-48s %7s %9s %11s\n' "voice" "WER %" "words/min" "synthesis"
for entry in "${voices[@]}"; do
  id="${entry%%|*}"
  label="${entry#*|}"
  args=(--wav "$work/voice.wav")
  [[ -n "$id" ]] && args+=(--voice "$id")
  start=$(date +%s.%N)
  "$pipeline" "${args[@]}" "$chapter" >/dev/null
  seconds=$(python3 -c "import sys; print(float(sys.argv[2]) - float(sys.argv[1]))" "$start" "$(date +%s.%N)")
  length=$(soxi -D "$work/voice.wav")
  recognise "$work/voice.wav" "$work/heard.txt"
  printf '%-48s %7s %9.0f %10.0fx\n' "$label" "$(wer "$work/reference.txt" "$work/heard.txt")" \
    "$(python3 -c "print($words / ($length / 60))")" "$(python3 -c "print($length / $seconds)")"
done

# Plain espeak-ng on the raw text, with its own defaults.
espeak-ng -v en-us -f "$chapter" -w "$work/plain.wav"
length=$(soxi -D "$work/plain.wav")
recognise "$work/plain.wav" "$work/heard.txt"
printf '%-48s %7s %9.0f %11s\n' "plain espeak-ng (raw text)" \
  "$(wer "$work/reference.txt" "$work/heard.txt")" "$(python3 -c "print($words / ($length / 60))")" "-"
