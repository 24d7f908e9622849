#!/usr/bin/env bash
# Measures the game's sound as built: renders every module of Sound/Mus to a
# WAV (wd_modrender, one pass), then writes into OUT_DIR
#   figures.txt   wd_soundstats' line for every sample and tune,
#   sox.txt       sox's stats of every sample and tune,
#   *.png         a spectrogram of every tune and every sample.
# The same build gives the same files.
#   usage: scripts/measure-sound.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
OUT_DIR="${2:-$BUILD_DIR/sound-figures}"
GAME="$BUILD_DIR/Wormdrift"
mkdir -p "$OUT_DIR/tunes"
for mod in "$GAME"/Sound/Mus/*.xm; do
  name=$(basename "$mod" .xm)
  "$BUILD_DIR/tests/sound/wd_modrender" "$mod" "$OUT_DIR/tunes/$name.wav" >/dev/null
done
samples=("$GAME"/Sound/Wav/*.wav)
tunes=("$OUT_DIR"/tunes/*.wav)
"$BUILD_DIR/tests/sound/wd_soundstats" "${samples[@]}" "${tunes[@]}" >"$OUT_DIR/figures.txt"
: >"$OUT_DIR/sox.txt"
for f in "${samples[@]}" "${tunes[@]}"; do
  {
    echo "== $(basename "$f")"
    sox "$f" -n stats 2>&1 | grep -E 'Pk lev|RMS lev|Crest|Flat|Pk count|Length'
  } >>"$OUT_DIR/sox.txt"
done
for f in "${tunes[@]}"; do
  sox "$f" -n remix - spectrogram -x 1200 -y 513 -z 90 -t "$(basename "$f")" \
    -o "$OUT_DIR/$(basename "$f" .wav).png"
done
for f in "${samples[@]}"; do
  sox "$f" -n spectrogram -x 600 -y 257 -z 90 -t "$(basename "$f")" \
    -o "$OUT_DIR/$(basename "$f" .wav).png"
done
cat "$OUT_DIR/figures.txt"
