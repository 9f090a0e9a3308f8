#!/usr/bin/env bash
# Synthesises the game's sound effects and music loops with SoX (Debian package
# "sox"). The results are committed under assets/, so building and playing do
# not need SoX; run this again after changing a sound here.
#   bash scripts/make-sounds.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v sox >/dev/null || { echo "make-sounds: needs sox (apt-get install sox)" >&2; exit 1; }

out=assets/sounds
mkdir -p "$out"
# 16-bit mono at 22.05 kHz keeps each effect a few kilobytes.
fx() { local name=$1; shift; sox -n -r 22050 -c 1 -b 16 "$out/$name.wav" "$@"; }

fx "Jump"              synth 0.16 square 300-760 fade q 0.005 0.16 0.06 gain -14
fx "Land"              synth 0.09 brownnoise gain -6 lowpass 900 fade q 0.002 0.09 0.07
fx "Wall Touch"        synth 0.07 pinknoise gain -6 bandpass 1800 600 fade q 0.002 0.07 0.05
fx "Max Speed Reached" synth 0.28 sine 520-1040 fade q 0.01 0.28 0.12 tremolo 22 60 gain -10
fx "End Reached"       synth 0.5 sine 660-1320 sine 990-1980 remix - fade q 0.01 0.5 0.3 gain -12
fx "Fall Death"        synth 0.6 sawtooth 480-70 lowpass 2400 fade q 0.01 0.6 0.25 gain -14
fx "Death Spike"       synth 0.25 square 220-90 overdrive 10 fade q 0.002 0.25 0.15 gain -16
fx "Death Blade"       synth 0.3 whitenoise gain -10 highpass 2500 fade q 0.002 0.3 0.25
fx "Death Laser"       synth 0.35 sawtooth 1600-200 fade q 0.002 0.35 0.2 gain -16
fx "Missile Hit"       synth 0.45 brownnoise gain -6 lowpass 600 overdrive 6 fade q 0.002 0.45 0.35 gain -3
fx "Missile Shoot"     synth 0.3 pinknoise gain -6 bandpass 600 400 fade q 0.02 0.3 0.2
fx "Blade Shoot"       synth 0.2 whitenoise gain -10 bandpass 4000 1500 fade q 0.01 0.2 0.15
fx "Button"            synth 0.05 sine 1200 fade q 0.002 0.05 0.04 gain -12

# Music: one short loop per world, a slow arpeggio over a pad, 16 bars of 2 s.
music=assets/music
mkdir -p "$music"
note() {  # note FILE SECONDS FREQ...
  local file=$1 len=$2; shift 2
  local args=()
  for f in "$@"; do args+=(sine "$f"); done
  sox -n -r 44100 -c 1 -b 16 "$file" synth "$len" "${args[@]}" remix - fade q 0.02 "$len" 0.3 gain -22
}
loop() {  # loop NAME ROOTS...   (each root is one 2 s bar of a minor-seventh arpeggio)
  local name=$1; shift
  local tmp; tmp=$(mktemp -d)
  local parts=() i=0
  for r in "$@"; do
    for step in 1 1.189 1.498 1.782; do  # root, minor third, fifth, minor seventh
      f=$(awk -v r="$r" -v s="$step" 'BEGIN{printf "%.2f", r*s}')
      note "$tmp/$i.wav" 0.5 "$f" "$(awk -v f="$f" 'BEGIN{printf "%.2f", f/2}')"
      parts+=("$tmp/$i.wav"); i=$((i+1))
    done
  done
  sox "${parts[@]}" -C 3 "$music/$name.ogg" reverb 40 50 60 gain -n -6
  rm -rf "$tmp"
}
loop world1 220 174.61 196 164.81 220 174.61 196 246.94
loop world2 196 155.56 174.61 146.83 196 233.08 174.61 130.81
loop world3 261.63 207.65 233.08 196 261.63 311.13 233.08 196
cat > "$music/playlists.json" <<'JSON'
{
  "World 1": ["world1.ogg"],
  "World 2": ["world2.ogg"],
  "World 3": ["world3.ogg"]
}
JSON
echo "make-sounds: wrote $(ls "$out" | wc -l) effects and $(ls "$music"/*.ogg | wc -l) music loops"
