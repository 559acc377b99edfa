#!/usr/bin/env bash
# Makes the small spoken audio Bible the audio tests play: Genesis 1 and 2
# and Revelation 22, each chapter a recording of its announcement ("Genesis
# chapter 1") followed by the number of every verse, spoken by espeak-ng and
# joined by sox (8 kHz, 8-bit, mono, to stay small), with the timing list
# the Create Audio Control File tool reads (the time at which each verse
# starts, measured by sox). The tests build the control file from the list
# with the tool itself.
#
# Usage: scripts/make_test_audio_bible.sh [output folder]
#   (default tests/study/data/AudioBible; writes Av/*.wav and Av.txt)
set -euo pipefail

out=${1:-"$(dirname "$0")/../tests/study/data/AudioBible"}
mkdir -p "$out/Av"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

say() {  # text, file
  espeak-ng -s 260 -w "$work/raw.wav" "$1"
  sox "$work/raw.wav" -r 8000 -b 8 -c 1 "$2"
}

# Milliseconds as the timing list writes them: m:ss.fff
stamp() {
  local ms=$1
  printf '%d:%02d.%03d' $((ms / 60000)) $((ms % 60000 / 1000)) $((ms % 1000))
}

: > "$out/Av.txt"
chapter() {  # abbreviation, book name, chapter, verses
  local abbr=$1 name=$2 number=$3 verses=$4
  local parts=() at=0
  say "$name chapter $number" "$work/0.wav"
  parts+=("$work/0.wav")
  at=$(soxi -s "$work/0.wav")
  for ((v = 1; v <= verses; v++)); do
    say "$v" "$work/$v.wav"
    parts+=("$work/$v.wav")
    echo "$abbr $number:$v $(stamp $((at * 1000 / 8000)))" >> "$out/Av.txt"
    at=$((at + $(soxi -s "$work/$v.wav")))
  done
  sox "${parts[@]}" "$out/Av/$abbr$number.wav"
}

chapter Ge Genesis 1 31
chapter Ge Genesis 2 25
chapter Re Revelation 22 21
