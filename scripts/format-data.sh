#!/usr/bin/env bash
# Rewrites every authored JSON file under assets/ into its canonical form (two-space indent,
# short arrays on one line, defaults left out, short forms and presets; see
# engine/data/data_formatter.h). Builds the debug carfactory it needs first.
#   scripts/format-data.sh          rewrite files in place
#   scripts/format-data.sh --check  only list files that are not canonical (exit 1 if any)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
check=()
if [[ "${1:-}" == "--check" ]]; then
  check=(--check)
fi
cmake --preset debug >/dev/null
cmake --build --preset debug -j 5 --target carfactory >/dev/null
mapfile -t files < <(find assets -name '*.json' | sort)
if ! build/debug/carfactory --format-data "${check[@]}" "${files[@]}"; then
  if [[ ${#check[@]} -gt 0 ]]; then
    echo "format-data: the files above are not in canonical form; run scripts/format-data.sh" >&2
  fi
  exit 1
fi
