#!/usr/bin/env bash
# Checks the formatting, then builds and runs every test twice: in the debug build and under the
# address and undefined-behaviour sanitizers, then runs each fuzzer of fuzz/ for a few seconds
# from its seeds, then builds the browser build and plays it in headless Chromium
# (scripts/web-test.sh). Fails on the first unformatted file, failing build, failing test or
# fault a fuzzer finds.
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
# About a minute in all: long enough to catch a loader that falls over on its first mutations,
# short enough for CI. scripts/fuzz.sh alone runs them for longer.
echo "== fuzzers, 8 s each"
bash scripts/fuzz.sh --seconds 8 --fresh
# The browser build (emscripten) played in headless Chromium; about three minutes on two cores.
echo "== web: browser build and its test in headless Chromium"
bash scripts/web-test.sh
echo "== all tests passed (debug, sanitizers, fuzzers and the browser build)"
