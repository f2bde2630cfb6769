#!/usr/bin/env bash
# Plays the economy report: the built-in player runs --levels levels (default 50) with --runs
# seeds (default 5) in each of four styles (never+perfect, cheapest+perfect, valuable+perfect,
# cheapest+careless), as many runs at once as the machine has cores. Every level of every run
# becomes a row of one CSV table; plots of money, income, levels between upgrades and game time
# per level go beside it, and a short summary per style, with the levels where a curve goes flat
# or runs away, is printed at the end.
#
#   scripts/economy.sh [--levels N] [--runs R] [--out DIR] [--scene PATH] [--docs]
#
# --out names the folder (default build/economy/<date-time>); --scene plays another scene file
# instead of assets/scenes/game.json (a copy with other stations' prices, to try a tuning before
# it is authored); --docs also copies the money and income plots into docs/ for the README.
# Needs python3-matplotlib, which it installs as root with apt-get (otherwise it prints the line
# to run). A run of 50 levels takes about 20 s of one core, so the default report takes under a
# minute on a machine of 15 idle cores (the careless runs, with their retries, start first).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

levels=50
runs=5
out=""
scene=""
docs=false
while [[ $# -gt 0 ]]; do
  case "$1" in
    --levels) levels=${2:?--levels needs a number}; shift 2 ;;
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    --out) out=${2:?--out needs a folder}; shift 2 ;;
    --scene) scene=$(realpath "${2:?--scene needs a scene file}"); shift 2 ;;
    --docs) docs=true; shift ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "economy: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
done
[[ "$levels" =~ ^[1-9][0-9]*$ ]] || { echo "economy: --levels needs a whole number above 0" >&2; exit 2; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "economy: --runs needs a whole number above 0" >&2; exit 2; }

bash scripts/install-deps.sh build
if [[ $(dpkg-query -W -f='${Status}' python3-matplotlib 2>/dev/null || true) != "install ok installed" ]]; then
  if [[ $(id -u) -eq 0 ]]; then
    echo "economy: installing python3-matplotlib"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends python3-matplotlib >/dev/null
  else
    echo "economy: the plots need python3-matplotlib; install it with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y python3-matplotlib" >&2
    exit 1
  fi
fi

# The release build of the game alone; at most four compile jobs on a shared machine.
cmake --preset play >/dev/null
cmake --build --preset play -j 4 --target carfactory >/dev/null
game="$root/build/play/carfactory"

out=${out:-"$root/build/economy/$(date +%Y%m%d-%H%M%S)"}
mkdir -p "$out/runs"
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT

styles=(never+perfect cheapest+perfect valuable+perfect cheapest+careless)
# The careless runs take longest (their retries): they start first, so that the last runs to
# finish are short ones.
order=(cheapest+careless never+perfect cheapest+perfect valuable+perfect)
jobs=$(nproc 2>/dev/null || echo 2)
echo "economy: ${#styles[@]} styles x $runs seeds x $levels levels, $jobs at a time, into $out"
started=$(date +%s.%N)
for style in "${order[@]}"; do
  for ((seed = 1; seed <= runs; ++seed)); do
    echo "$style $seed"
  done
done | ECONOMY_GAME="$game" ECONOMY_LEVELS="$levels" ECONOMY_SAVES="$saves" \
  ECONOMY_RUNS="$out/runs" ECONOMY_SCENE="$scene" xargs -P "$jobs" -L 1 bash -c '
    style=$0 seed=$1
    name="$style-$seed"
    scene=()
    [[ -n "$ECONOMY_SCENE" ]] && scene=(--scene "$ECONOMY_SCENE")
    started=$(date +%s.%N)
    status=0
    "$ECONOMY_GAME" --headless --autoplay --levels "$ECONOMY_LEVELS" --seed "$seed" \
      --upgrades "${style%+*}" --driving "${style#*+}" --save "$ECONOMY_SAVES/$name.json" \
      --report "$ECONOMY_RUNS/$name.csv" "${scene[@]}" >"$ECONOMY_RUNS/$name.log" 2>&1 ||
      status=$?
    echo "$status" >"$ECONOMY_RUNS/$name.status"
    awk -v a="$started" -v b="$(date +%s.%N)" '"'"'BEGIN { printf "%.1f\n", b - a }'"'"' \
      >"$ECONOMY_RUNS/$name.seconds"'
finished=$(date +%s.%N)
seconds=$(awk -v a="$started" -v b="$finished" 'BEGIN { printf "%.1f", b - a }')

# Debian's own python, the one python3-matplotlib is installed for.
/usr/bin/python3 scripts/economy_report.py --folder "$out" --levels "$levels" --runs "$runs" \
  --seconds "$seconds" --jobs "$jobs"
if $docs; then
  cp "$out/economy_money.png" "$out/economy_income.png" docs/
  echo "economy: copied economy_money.png and economy_income.png into docs/"
fi
echo "economy: the table and the plots are in $out"
