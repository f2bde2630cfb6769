#!/usr/bin/env bash
# Checks the formatting, then builds and runs every test twice: in the debug build and under the
# address and undefined-behaviour sanitizers; then builds the browser build and plays it in
# headless Chromium (scripts/web-test.sh). Fails on the first unformatted file, failing build or
# failing test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)

# Formatting first: it takes a second and needs no build.
echo "== formatting"
bash scripts/format.sh --check

for preset in debug asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== authored data in canonical form"
bash scripts/format-data.sh --check
# The browser build (emscripten) played in headless Chromium; about three minutes on two cores.
echo "== web: browser build and its test in headless Chromium"
bash scripts/web-test.sh
echo "== all tests passed (debug, sanitizers and the browser build)"
