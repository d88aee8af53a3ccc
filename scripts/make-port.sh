#!/usr/bin/env bash
# Lays out the handheld port as PortMaster installs it and packs it into a zip:
#   GLUMP 4.sh                      the launcher (dist/port)
#   glump4/glump4.aarch64, .armhf   the game for each architecture, stripped
#   glump4/libs.aarch64, .armhf     what a firmware may lack: SDL2_mixer (WAV only), libmodplug
#   glump4/data/                    the host build's archives, the same bytes for every machine
#   glump4/licenses/                the game's licence and that of every library inside
#   glump4/port.json, gameinfo.xml, README.md, screenshot.png
#   scripts/make-port.sh HOST_BUILD ZIP     (make port; the builds in build-port-ARCH made first)
set -eu
host=$(cd "${1:?host build folder}" && pwd)
zip=$(realpath -m "${2:?zip file}")
top=$(cd "$(dirname "$0")/.." && pwd)
stage=$top/build-port-stage
# Debian's architecture, PortMaster's DEVICE_ARCH, the triplet
ports=("arm64 aarch64 aarch64-linux-gnu" "armhf armhf arm-linux-gnueabihf")
# the route whose picture is the catalogue's screenshot, and the poll it is taken at
shotLevel=1
shotPoll=600

rm -rf "$stage"
game=$stage/glump4
mkdir -p "$game/data" "$game/licenses"
install -m 755 "$top/dist/port/GLUMP 4.sh" "$stage/"
for port in "${ports[@]}"; do
  read -r arch device triplet <<<"$port"
  sysroot=$(bash "$top/scripts/make-sysroot.sh" port "$arch")
  binary=$top/build-port-$arch/glump4
  [ -x "$binary" ] || { echo "make-port.sh: $binary is missing (make port builds it)" >&2; exit 1; }
  "$triplet-strip" -o "$game/glump4.$device" "$binary"
  libs=$game/libs.$device
  mkdir -p "$libs"
  # the files under their sonames, as the loader looks for them
  install -m 644 "$sysroot/opt/glump4/lib/libSDL2_mixer-2.0.so.0" "$libs/"
  install -m 644 "$(realpath "$sysroot/usr/lib/$triplet/libmodplug.so.1")" "$libs/libmodplug.so.1"
  "$triplet-strip" --strip-unneeded "$libs"/*.so.*
done
# the licences are the same for both architectures: the last sysroot's
install -m 644 "$top/LICENSE" "$game/licenses/LICENSE.glump4.txt"
install -m 644 "$sysroot/opt/glump4/share/licenses/SDL2_mixer.txt" "$game/licenses/LICENSE.SDL2_mixer.txt"
install -m 644 "$sysroot/usr/share/doc/libmodplug1/copyright" "$game/licenses/LICENSE.libmodplug.txt"
# linked into the game: zlib, and GCC's libstdc++ and libgcc (the runtime library exception)
install -m 644 "$sysroot/usr/share/doc/zlib1g/copyright" "$game/licenses/LICENSE.zlib.txt"
install -m 644 "$sysroot/usr/share/doc/gcc-10-base/copyright" "$game/licenses/LICENSE.libstdc++.txt"

install -m 644 "$host"/data/*.qpk "$game/data/"
install -m 644 "$top/dist/port/port.json" "$top/dist/port/gameinfo.xml" "$top/dist/port/README.md" "$game/"

# the screenshot: the host's game plays the level's route and keeps one picture of it
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$host/data" "$work/data"
route=$host/routes/glump4$(printf %02d "$shotLevel").rec
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$host/glump4" -x1 -b24 --fast \
  --level "$shotLevel" --replay "$route" --shot "$shotPoll:$work/shot.bmp" >/dev/null)
"$host/tools/shotpng/shotpng" 2 "$work/shot.bmp" "$game/screenshot.png"

rm -f "$zip"
# -X: no owner or time extras, only the Unix modes the executables need
(cd "$stage" && zip -q -r -X "$zip" "GLUMP 4.sh" glump4)
echo "$zip"
