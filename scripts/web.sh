#!/usr/bin/env bash
# Builds the browser build of the game and serves it on this machine.
#   scripts/web.sh                  install what is missing, build, serve on http://localhost:8080/
#   scripts/web.sh --port N         serve on port N instead
#   scripts/web.sh --build-only     build, do not serve
# The page is build/web/page/ (index.html, page.js, carfactory.js, carfactory.wasm and
# carfactory.data); any static web server can serve that folder. Open the address in a browser:
# in Chromium's device toolbar (mobile emulation, touch) it plays as on a phone.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

port=8080
serve=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option '$1' (see scripts/web.sh --help)" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh web
# emscripten's JavaScript optimiser needs Debian's acorn module, which Node does not look for
# where Debian puts it.
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc 2>/dev/null || echo 2)
(( jobs > 4 )) && jobs=4
echo "web: building (emscripten, the web preset)"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" >/dev/null
page="$root/build/web/page"
echo "web: the page is $page"
[[ $serve -eq 1 ]] || exit 0

echo "web: serving on http://localhost:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
