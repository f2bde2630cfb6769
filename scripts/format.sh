#!/usr/bin/env bash
# Formats every C++ file of the repository with the project's .clang-format.
#   scripts/format.sh          rewrite files in place
#   scripts/format.sh --check  only list files that are not formatted (exit 1 if any)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files '*.h' '*.cpp')
if [[ "${1:-}" == "--check" ]]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
