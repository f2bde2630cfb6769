#!/usr/bin/env bash
# Builds the game (release) if needed and runs it. Arguments go to the game. Without any it opens
# the game's window; on a machine without a display the built-in player plays three levels
# headless instead (a new player whose save lives in a temporary folder), printing a line per
# level. See `scripts/play.sh --help`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs" --target carfactory >/dev/null

if [[ $# -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: no display here; the built-in player plays 3 levels headless (a new player, saved in a temporary folder)"
  save=$(mktemp -d)
  trap 'rm -rf "$save"' EXIT
  status=0
  "$root/build/play/carfactory" --headless --autoplay --levels 3 --save "$save/preferences.json" || status=$?
  exit "$status"
fi
exec "$root/build/play/carfactory" "$@"
