#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, and with the groups named also those
# its tests or its packaging need; nothing when all are there.
#   scripts/install-deps.sh [test] [package] [sdl2] [web]
set -eu
packages="g++ make cmake pkg-config libsdl1.2-dev libsdl-mixer1.2-dev libmodplug-dev zlib1g-dev libgtest-dev"
missing=""
# "test" adds tmxrasterizer (tiled: renders the exported levels as the map editor shows them)
# and the checkers of the installed files and the package, and clang with its runtime libraries
# (sanitizers, libFuzzer) for make check-sanitize and make fuzz; "package" the packaging tools;
# "sdl2" the SDL2 libraries of the second backend (make ... BACKEND=sdl2); "web" the emscripten
# compiler, the unpacker of Debian's source packages the web libraries are built from, and the
# headless browser of make web-test with Node.js and npm to drive it
extra=""
web=""
for group in "$@"; do
  case $group in
    test) extra="$extra tiled desktop-file-utils appstream lintian groff-base dpkg-dev clang libclang-rt-dev" ;;
    package) extra="$extra dpkg-dev" ;;
    sdl2) extra="$extra libsdl2-dev libsdl2-mixer-dev" ;;
    web) web="emscripten dpkg-dev chromium python3" ;;
    *) echo "unknown group $group (test, package, sdl2 or web)" >&2; exit 2 ;;
  esac
done
for p in $packages $extra; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# a Node.js of another origin (nodesource, nvm) brings its own npm and is kept
webMissing=""
for p in $web; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || webMissing="$webMissing $p"
done
if [ -n "$web" ]; then
  command -v node >/dev/null || webMissing="$webMissing nodejs"
  command -v npm >/dev/null || webMissing="$webMissing npm"
fi
[ -z "$missing$webMissing" ] && exit 0
echo "Installing:$missing$webMissing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
[ -z "$missing" ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y $missing
# without the browser's and the compiler's recommends (desktop helpers, fonts, a second llvm);
# the lock timeout lets a second installer running at the same time finish first
[ -z "$webMissing" ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends $webMissing
