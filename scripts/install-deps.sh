#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, and with the groups named also those
# its tests or its packaging need; nothing when all are there.
#   scripts/install-deps.sh [test] [package] [sdl2]
set -eu
packages="g++ make cmake pkg-config libsdl1.2-dev libsdl-mixer1.2-dev libmodplug-dev zlib1g-dev libgtest-dev"
missing=""
# "test" adds tmxrasterizer (tiled: renders the exported levels as the map editor shows them)
# and the checkers of the installed files and the package, and clang with its runtime libraries
# (sanitizers, libFuzzer) for make check-sanitize and make fuzz; "package" the packaging tools;
# "sdl2" the SDL2 libraries of the second backend (make ... BACKEND=sdl2)
extra=""
for group in "$@"; do
  case $group in
    test) extra="$extra tiled desktop-file-utils appstream lintian groff-base dpkg-dev clang libclang-rt-dev" ;;
    package) extra="$extra dpkg-dev" ;;
    sdl2) extra="$extra libsdl2-dev libsdl2-mixer-dev" ;;
    *) echo "unknown group $group (test, package or sdl2)" >&2; exit 2 ;;
  esac
done
for p in $packages $extra; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y $missing
