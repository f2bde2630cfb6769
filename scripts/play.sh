#!/usr/bin/env bash
# Builds the game (release) if needed and runs it. Arguments go to the game. Without any it opens
# the game's window; on a machine without a display it runs the game headless for 10 seconds of
# game time instead and says so. See `scripts/play.sh --help`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs" --target carfactory >/dev/null

if [[ $# -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: no display here; running the game headless for 10 seconds of game time"
  set -- --headless --seconds 10
fi
exec "$root/build/play/carfactory" "$@"
