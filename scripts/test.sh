#!/usr/bin/env bash
# Builds and runs every test twice: in the debug build and under the address and
# undefined-behaviour sanitizers. Fails on the first failing build or test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)

for preset in debug asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== authored data in canonical form"
bash scripts/format-data.sh --check
echo "== all tests passed (debug and sanitizers)"
