#!/usr/bin/env bash
# Builds the benchmarks (release) and runs them; extra arguments go to Google Benchmark, e.g.
#   scripts/bench.sh --benchmark_filter=Tween
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh test
# At most five jobs: the machines are shared.
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$((jobs < 5 ? jobs : 5))
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target carfactory_bench carfactory
exec "$root/build/release/bench/carfactory_bench" "$@"
