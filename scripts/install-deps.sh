#!/usr/bin/env bash
# Installs the Debian packages the project needs, if any are missing.
#   scripts/install-deps.sh build   what building and running the game needs
#   scripts/install-deps.sh test    the above plus the test and benchmark libraries, the
#                                   formatter the tests check the code with, and the fuzzers'
#                                   compiler
#   scripts/install-deps.sh fuzz    what building and running the libFuzzer harnesses needs
#   scripts/install-deps.sh screenshot  building the game plus Python's imaging library, which
#                                   puts the README's strip of screenshots together
#   scripts/install-deps.sh font    what scripts/make_font.sh needs: Debian's DejaVu fonts and
#                                   the font tools that cut the game's font out of them
#   scripts/install-deps.sh web     what the browser build and its test need: emscripten (with
#                                   the acorn module its JavaScript optimiser uses), the header-only
#                                   libraries, Chromium, Mesa's software GL for its WebGL, and
#                                   Node.js with npm
# As root it runs apt-get itself; otherwise it prints the exact command to run and fails.
set -euo pipefail

build_packages=(cmake make g++ pkg-config libglm-dev nlohmann-json3-dev libbullet-dev
                libsdl2-dev libopenal-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
                libstb-dev)
# clang with its runtime library gives -fsanitize=fuzzer (libFuzzer) for fuzz/.
fuzz_packages=(clang libclang-rt-14-dev)
screenshot_packages=(python3 python3-pil)
font_packages=(fonts-dejavu-core fonttools)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format "${fuzz_packages[@]}")
web_packages=(cmake make emscripten node-acorn libglm-dev nlohmann-json3-dev libstb-dev chromium
              python3 libegl-mesa0 libgl1-mesa-dri)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  fuzz) wanted=("${build_packages[@]}" "${fuzz_packages[@]}") ;;
  screenshot) wanted=("${build_packages[@]}" "${screenshot_packages[@]}") ;;
  font) wanted=("${font_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  *) echo "install-deps: unknown group '$1' (expected 'build', 'test', 'fuzz', 'screenshot', 'font' or 'web')" >&2
     exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
# Node.js may come from another package than Debian's (with npm inside it): the commands count.
if [[ "${1:-}" == web ]]; then
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
  echo "install-deps: install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
