#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address + undefined-behaviour sanitizers) and runs
# the harnesses of fuzz/ one after another, each for a fixed time, from its seed corpus.
#   scripts/fuzz.sh [--seconds N] [--fresh] [--parallel N] [HARNESS...]
#     --seconds N   how long each harness runs (default 600)
#     --fresh       start from the seeds alone in a throwaway folder (what scripts/test.sh does);
#                   otherwise the inputs found are kept in build/fuzz/corpus/HARNESS and the next
#                   run goes on from them
#     --parallel N  run up to N harnesses at once (default 1)
#     HARNESS       scene template obj material animation png preferences (default: all)
# The seeds are fuzz/corpus/HARNESS plus, copied at run time so that they follow the authored
# files, the project's own assets of that kind. A harness that finds a fault leaves the input in
# build/fuzz/crashes/HARNESS/ (crash-*, leak-*, timeout-*, oom-*); replay one with
#   CARFACTORY_FUZZ_LOG=1 build/fuzz/fuzz/HARNESS_fuzzer FILE
# The script fails when any harness found a fault.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

all=(scene template obj material animation png preferences)
seconds=600
fresh=0
parallel=1
chosen=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --fresh) fresh=1; shift ;;
    --parallel) parallel="$2"; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz: unknown option '$1'" >&2; exit 2 ;;
    *)
      if [[ ! " ${all[*]} " == *" $1 "* ]]; then
        echo "fuzz: no harness '$1' (there are: ${all[*]})" >&2
        exit 2
      fi
      chosen+=("$1"); shift ;;
  esac
done
[[ ${#chosen[@]} -gt 0 ]] || chosen=("${all[@]}")
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 ]] || { echo "fuzz: --seconds needs a whole number" >&2; exit 2; }
[[ "$parallel" =~ ^[0-9]+$ && "$parallel" -gt 0 ]] || { echo "fuzz: --parallel needs a whole number" >&2; exit 2; }

bash scripts/install-deps.sh fuzz
echo "== fuzz: configure and build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(( $(nproc 2>/dev/null || echo 2) < 4 ? $(nproc 2>/dev/null || echo 2) : 4 ))"

out="$root/build/fuzz"
# Scratch assets folders of the harnesses go here, and go with it (a crashing harness cannot
# clean up after itself). In memory where the machine has it: the preferences store syncs every
# write to the disk, which is several times faster there.
scratch_base="${TMPDIR:-/tmp}"
[[ -d /dev/shm && -w /dev/shm ]] && scratch_base=/dev/shm
scratch=$(mktemp -d "$scratch_base/carfactory-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The project's own files of a harness's kind, copied into `$2`.
authored_seeds() {
  local harness="$1" into="$2"
  mkdir -p "$into"
  local pattern=()
  # Files of a few kilobytes at most: libFuzzer sizes its inputs after the largest seed, and a
  # whole level is slow to mutate (and mostly the game's own component types, which the
  # harnesses, with the engine's alone, refuse at the first one).
  case "$harness" in
    scene) pattern=(assets/scenes -name '*.json' -size -24k) ;;
    template) pattern=(assets/templates -name '*.json' -size -24k) ;;
    material) pattern=(assets/materials -name '*.json' -size -24k) ;;
    animation) pattern=(assets/animations -name '*.json' -size -24k) ;;
    obj) pattern=(assets -name '*.obj' -size -16k) ;;
    png) pattern=(assets -name '*.png' -size -64k) ;;
    preferences) return 0 ;;
  esac
  [[ -d "${pattern[0]}" ]] || return 0
  local file
  while IFS= read -r file; do
    # Flattened names, so that files of the same name in different folders do not collide.
    cp "$file" "$into/$(echo "${file#assets/}" | tr '/' '_')"
  done < <(find "${pattern[@]}" -type f | sort)
}

run_one() {
  local harness="$1"
  local binary="$out/fuzz/${harness}_fuzzer"
  local dict="fuzz/$harness.dict"
  [[ "$harness" == template ]] && dict="fuzz/scene.dict"
  local corpus="$out/corpus/$harness"
  [[ $fresh -eq 1 ]] && corpus="$scratch/corpus-$harness"
  local authored="$scratch/authored-$harness"
  local crashes="$out/crashes/$harness"
  local log="$out/logs/$harness.log"
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")" "$scratch/tmp-$harness"
  authored_seeds "$harness" "$authored"
  local status=0
  # The first folder takes the new inputs; the seed folders are only read.
  TMPDIR="$scratch/tmp-$harness" "$binary" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -dict="$dict" -artifact_prefix="$crashes/" \
    "$corpus" "fuzz/corpus/$harness" "$authored" >"$log" 2>&1 || status=$?
  # The last status line gives the executions, the coverage and the speed.
  local last
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  local units
  units=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  if [[ $status -ne 0 ]]; then
    echo "== fuzz: $harness FOUND A FAULT (exit $status) after ${units:-?} inputs; $last"
    grep -E '^(==[0-9]+==|SUMMARY|fuzz: |artifact_prefix|Test unit written|.*runtime error)' "$log" |
      head -n 20 || true
    echo "   full log: $log"
    return 1
  fi
  echo "== fuzz: $harness clean after ${units:-?} inputs in ${seconds} s; $last"
}

echo "== fuzz: ${chosen[*]} for $seconds s each"
failed=()
pids=()
names=()
wait_one() {
  local i="$1"
  if ! wait "${pids[$i]}"; then
    failed+=("${names[$i]}")
  fi
}
for harness in "${chosen[@]}"; do
  run_one "$harness" &
  pids+=($!)
  names+=("$harness")
  if [[ ${#pids[@]} -ge $parallel ]]; then
    wait_one 0
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  wait_one "$i"
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "== fuzz: faults found by: ${failed[*]} (inputs in build/fuzz/crashes/)" >&2
  exit 1
fi
echo "== fuzz: no faults found"
