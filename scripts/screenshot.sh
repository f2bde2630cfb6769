#!/usr/bin/env bash
# Pictures of every moment of a first level, for the README: builds the game (release) if needed,
# replays the touch files kept in docs/replays/ headless and draws, offscreen (no display needed),
# one screenshot per moment into docs/moments/ (home, each station at work, loading, the drive,
# a hit, a checkpoint, the crowd, selling, success, fail) and the strip of them all,
# docs/moments.png.
#
#   scripts/screenshot.sh [--size WxH] [--out DIR] [--record]
#
# The replays are listed in docs/replays/replays.txt, one per line: the name of the touch file,
# the --seed it replays with (on a new player's save) and how the built-in player drove it:
#   first_level  a level played well (every station, loading, a gate, the crowd, the sale);
#   wrecked_level  a careless drive into traffic until the truck is wrecked (the traffic, a hit,
#                  the fail).
# Each replay runs once with --trace; the moments are read from its lines (state changes,
# touches, damage, the crowd, the result panel), so they follow the game when its timings change.
#
# --record plays the levels again with the built-in player and keeps new touch files, for when
# the game has changed so much that the old ones no longer play the moments (the test
# tests/app/kept_replays_test.cpp says so). A careless drive that does not wreck the truck is tried
# with the next seeds until one does. --size draws at another size (540x960 by default), --out
# writes elsewhere than docs/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

size=540x960
out=docs
record=false
while [[ $# -gt 0 ]]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --record) record=true; shift ;;
    *) echo "screenshot: unknown option '$1' (see the top of $0)" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh screenshot
cmake --preset play >/dev/null
cmake --build --preset play -j 4 --target carfactory >/dev/null
game="$root/build/play/carfactory"
# Debian's Python, which the imaging library was installed for.
tool="/usr/bin/python3 $root/scripts/screenshot_moments.py"
replays=docs/replays
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A new player's save for each run, so every replay starts where it was recorded.
fresh_save() { rm -f "$work/$1.save.json"; echo "$work/$1.save.json"; }

record_replay() {  # name seed driving
  local name=$1 seed=$2 driving=$3
  for ((try = 0; try < 40; try++, seed++)); do
    "$game" --headless --autoplay --levels 1 --driving "$driving" --seed "$seed" \
      --save "$(fresh_save "$name")" --record "$work/$name.raw.json" --trace \
      >"$work/$name.raw.txt" 2>/dev/null
    if [[ $driving != careless ]] || grep -q " panel fail" "$work/$name.raw.txt"; then
      $tool linger "$work/$name.raw.json" "$work/$name.raw.txt" "$replays/$name.json"
      echo "$name $seed $driving" >>"$work/replays.txt"
      echo "screenshot: recorded $replays/$name.json (seed $seed, $driving driving)"
      return
    fi
  done
  echo "screenshot: no seed from $2 wrecks the truck with $driving driving" >&2
  exit 1
}

if $record; then
  grep '^#' "$replays/replays.txt" >"$work/replays.txt"
  while read -r name seed driving; do
    record_replay "$name" "$seed" "$driving"
  done < <(grep -v '^#' "$replays/replays.txt")
  cp "$work/replays.txt" "$replays/replays.txt"
fi

# Replay each touch file once with the trace on; its moments are found from that.
declare -A seed_of
kinds=()
while read -r name seed driving; do
  seed_of[$name]=$seed
  "$game" --headless --seed "$seed" --save "$(fresh_save "$name")" \
    --input "$replays/$name.json" --seconds 120 --trace >"$work/$name.trace.txt" 2>/dev/null
  case "$driving" in
    careless) kinds+=("wreck=$work/$name.trace.txt") ;;
    *) kinds+=("level=$work/$name.trace.txt") ;;
  esac
done < <(grep -v '^#' "$replays/replays.txt")
$tool moments "${kinds[@]}" >"$work/moments.txt"

mkdir -p "$out/moments"
rm -f "$out"/moments/*.png
index=0
pictures=()
while read -r moment at trace; do
  index=$((index + 1))
  name=$(basename "$trace" .trace.txt)
  picture=$(printf '%s/moments/%02d_%s.png' "$out" "$index" "$moment")
  pictures+=("$picture")
  echo "$name ${seed_of[$name]} $at $picture $moment"
done <"$work/moments.txt" >"$work/jobs.txt"

# Each picture replays its touch file up to its moment: they run side by side.
draw() {  # name seed at picture moment
  "$game" --headless --seed "$2" --save "$work/$5.save.json" --input "$replays/$1.json" \
    --screenshot "$4" --at "$3" --size "$size" >/dev/null 2>"$work/$5.err" ||
    { cat "$work/$5.err" >&2; return 1; }
  echo "screenshot: $4 ($5, t=$3)"
}
export -f draw
export game replays work size
xargs -P 4 -L 1 bash -c 'draw "$@"' _ <"$work/jobs.txt"

$tool sheet "$out/moments.png" "${pictures[@]}"
echo "screenshot: $out/moments.png"
