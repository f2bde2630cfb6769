#!/usr/bin/env bash
# The browser build's test: installs what it needs, builds the page (emscripten), installs the
# pinned browser driver (web/test/package-lock.json) and plays the page in headless Chromium
# (web/test/browser_test.mjs). Every step has a time limit and says which one ran out.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# step SECONDS WHAT COMMAND...: runs COMMAND, failing with a message when it takes too long.
step() {
  local seconds=$1 what=$2
  shift 2
  local status=0
  timeout --kill-after=10 "$seconds" "$@" || status=$?
  if [[ $status -eq 124 || $status -eq 137 ]]; then
    echo "web-test: $what did not finish within $seconds s" >&2
  elif [[ $status -ne 0 ]]; then
    echo "web-test: $what failed (exit status $status)" >&2
  fi
  return "$status"
}

step 900 "installing the packages" bash scripts/install-deps.sh web
step 1200 "the browser build" bash scripts/web.sh --build-only
# The driver only, pinned by the lock file; reinstalled when the lock file changes.
stamp=web/test/node_modules/.installed-from-lock
if ! cmp -s web/test/package-lock.json "$stamp" 2>/dev/null; then
  step 300 "npm ci (playwright-core)" npm ci --prefix web/test --no-audit --no-fund --loglevel=error
  cp web/test/package-lock.json "$stamp"
fi
echo "web-test: playing the page in headless Chromium"
step 600 "the browser test" node web/test/browser_test.mjs
