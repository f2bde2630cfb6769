#!/usr/bin/env bash
# Formats every C++ file of the repository with the project's .clang-format.
#   scripts/format.sh          rewrite files in place
#   scripts/format.sh --check  only list files that are not formatted (exit 1 if any)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is missing; scripts/install-deps.sh test installs it" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
else
  # A copy of the tree without git: every source file outside the build folders.
  mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print)
fi
if [[ "${1:-}" == "--check" ]]; then
  if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "format: the files above are not formatted; run scripts/format.sh" >&2
    exit 1
  fi
else
  clang-format -i "${files[@]}"
fi
