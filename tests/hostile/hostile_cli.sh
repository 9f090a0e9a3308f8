#!/usr/bin/env bash
# Hostile and unlucky input to the real pellimore executable, each case ending
# in the sound behaviour: a clear refusal naming the file, an exit status that
# tells the truth, and no crash, hang or lost save.
# usage: hostile_cli.sh PELLIMORE ASSETS FIXTURES WORK
set -uo pipefail
pellimore=$1 assets=$2 fixtures=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
failures=0
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# expect STATUS TEXT -- COMMAND...: the command exits with STATUS within 60 s
# and its stdout or stderr holds TEXT.
expect() {
  local status=$1 text=$2
  shift 3
  local out rc
  out=$(timeout 60 "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$status" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL: $* -> exit $rc (expected $status), output should hold \"$text\":"
    echo "$out" | tail -n 8
    failures=$((failures + 1))
  else
    echo "ok: $* -> $status"
  fi
}

# An assets folder of the shipped content with its own catalogue and levels.
make_assets() {
  local dir=$1
  mkdir -p "$dir/levels"
  for part in input project worlds sounds music; do ln -s "$assets/$part" "$dir/$part"; done
  ln -s "$assets/levels/1-1.tmx" "$dir/levels/1-1.tmx"
  ln -s "$assets/levels/1-1.replay" "$dir/levels/1-1.replay"
}

replay="$assets/levels/1-1.replay"

# A bad map makes only its own level unavailable: NaN coordinates, an object
# 1e25 wide, 11,000 nested groups.
bad="$work/bad-assets"
make_assets "$bad"
echo "2,4" >"$bad/SceneInfo.txt"
cp "$fixtures/levels/1-2.tmx" "$fixtures/levels/1-3.tmx" "$bad/levels/"
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<map orientation="orthogonal" width="10" height="10" tilewidth="16" tileheight="16">'
  for _ in $(seq 11000); do printf '<group>'; done
  for _ in $(seq 11000); do printf '</group>'; done
  echo '</map>'
} >"$bad/levels/1-4.tmx"
expect 1 "1-2     refused" -- env PELLIMORE_ASSETS_DIR="$bad" "$pellimore" levels check
expect 1 "groups are nested more than 32 deep" -- env PELLIMORE_ASSETS_DIR="$bad" "$pellimore" levels check
expect 1 "objects must stay within 100000 tiles" -- env PELLIMORE_ASSETS_DIR="$bad" "$pellimore" levels check
expect 1 "1 level(s) completed, 3 failed" -- env PELLIMORE_ASSETS_DIR="$bad" "$pellimore" levels check
expect 0 '"outcome":"completed"' -- env PELLIMORE_ASSETS_DIR="$bad" "$pellimore" run --level 1-1 --replay "$replay"
expect 2 'x="nan" is not a finite number' -- env PELLIMORE_ASSETS_DIR="$bad" "$pellimore" run --level 1-2 --replay "$replay"
expect 0 "" -- env PELLIMORE_ASSETS_DIR="$bad" "$pellimore" --level 1-1 --screenshot "$work/shot.png" --frames 2

# Replays whose counts once took 7.8 GB, aborted or wrapped; files that never end.
for f in replay-billion-frames replay-int-max-frames replay-frame-sum-overflow; do
  expect 2 "a replay holds at most 216000" -- "$pellimore" run --level 1-1 --replay "$fixtures/$f.replay"
done
expect 2 "/dev/zero: is a device, not a regular file" -- "$pellimore" run --level 1-1 --replay /dev/zero
expect 2 "/dev/zero: is a device, not a regular file" -- "$pellimore" run --level-file /dev/zero --replay "$replay"
mkfifo "$work/fifo.replay"
expect 2 "is a pipe (FIFO), not a regular file" -- "$pellimore" run --level 1-1 --replay "$work/fifo.replay"

# A blank --data-dir would fall back to the player's real save.
expect 2 'needs a directory, got ""' -- "$pellimore" run --level 1-1 --replay "$replay" --data-dir ""
expect 2 'needs a directory, got ""' -- "$pellimore" levels check --data-dir ""
expect 2 'needs a directory, got ""' -- "$pellimore" --data-dir= --screenshot "$work/x.png"
expect 2 'needs a directory, got " "' -- "$pellimore" --data-dir " " --screenshot "$work/x.png"

# A failed save is a failure: a file where the data directory should be.
: >"$work/not-a-directory"
expect 1 "progress was not saved" -- "$pellimore" run --level 1-1 --replay "$replay" --data-dir "$work/not-a-directory"
# A save that exists but cannot be read is kept as it is.
mkdir -p "$work/data-big"
truncate -s 67108865 "$work/data-big/PellimoreSave.local"
expect 1 "the limit is 67108864 bytes" -- "$pellimore" run --level 1-1 --replay "$replay" --data-dir "$work/data-big"
if [ "$(stat -c %s "$work/data-big/PellimoreSave.local")" != 67108865 ]; then
  echo "FAIL: the unreadable save was changed"
  failures=$((failures + 1))
fi
expect 0 '"outcome":"completed"' -- "$pellimore" run --level 1-1 --replay "$replay" --data-dir "$work/data-ok"
expect 0 '"ints":{' -- "$pellimore" save dump "$work/data-ok/PellimoreSave.local"

# A player's bindings.json with a number for a type: the built-in bindings, and the game starts.
mkdir -p "$work/data-bindings"
cp "$fixtures/bindings-type-number.json" "$work/data-bindings/bindings.json"
expect 0 "bindings.json: action \"Jump\" has type 5" -- "$pellimore" --level 1-1 --data-dir "$work/data-bindings" \
  --screenshot "$work/bindings.png" --frames 2

# Project settings and catalogue values that would hang the game.
steps="$work/step-assets"
make_assets "$steps"
rm "$steps/project" && mkdir -p "$steps/project"
cp "$fixtures/physics-tiny-step.json" "$steps/project/physics.json"
cp "$assets/SceneInfo.txt" "$steps/SceneInfo.txt"
expect 2 "within [1/240, 1/30] s" -- env PELLIMORE_ASSETS_DIR="$steps" "$pellimore" run --level 1-1 --replay "$replay"
huge="$work/huge-assets"
make_assets "$huge"
cp "$fixtures/SceneInfo-huge.txt" "$huge/SceneInfo.txt"
expect 2 "above the limit of 1000" -- env PELLIMORE_ASSETS_DIR="$huge" "$pellimore" run --level 1-1 --replay "$replay"

echo "$failures case(s) failed"
[ "$failures" -eq 0 ]
