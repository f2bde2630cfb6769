#!/usr/bin/env bash
# Builds the game (release) if needed and runs it. Arguments go to the game; without any it runs
# headless for 10 seconds of game time. See `scripts/play.sh --help`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs" --target carfactory >/dev/null

if [[ $# -eq 0 ]]; then
  set -- --headless --seconds 10
fi
exec "$root/build/play/carfactory" "$@"
