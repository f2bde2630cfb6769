#!/usr/bin/env bash
# Builds the game (release) if needed and draws the README's screenshot, docs/screenshot.png:
# the game scene two seconds in, at 540 x 960, drawn offscreen (no display needed).
# Arguments are passed to the game after the defaults, e.g. `--seed 7` or `--at 3`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs" --target carfactory >/dev/null

mkdir -p docs
exec "$root/build/play/carfactory" --headless --screenshot docs/screenshot.png --at 2 \
  --size 540x960 "$@"
