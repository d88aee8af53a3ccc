#!/usr/bin/env bash
# The handheld port's zip as PortMaster and a firmware take it: its layout, a launcher with LF
# line ends, the executable bits, port.json and gameinfo.xml, a licence for every library inside,
# binaries of the right architecture that need no GLIBC_ version above 2.30 and no library a
# firmware may lack, the host's data, a 640 x 480 screenshot; then the aarch64 game, started as
# the launcher starts it (its libs folder first), replays level 1's route under qemu to the
# summary, world checks and trace of the host's game.
#   check_port.sh ZIP HOST_BUILD [--no-route]
# Prints one line a check; fails when any check fails.
set -u
here=$(cd "$(dirname "$0")" && pwd)
zip=$(realpath "${1:?zip}")
host=$(cd "${2:?host build folder}" && pwd)
replay=1
[ "${3:-}" = --no-route ] && replay=0
GLIBC_LIMIT=2.30
DEVICES="aarch64 armhf"
declare -A MACHINE=([aarch64]=AArch64 [armhf]=ARM)
# what every firmware brings: SDL2 and the C and C++ runtime with the loader
FIRMWARE_LIBS="libSDL2-2.0.so.0 libc.so.6 libstdc++.so.6 libm.so.6 libgcc_s.so.1 libpthread.so.0
  libdl.so.2 ld-linux-aarch64.so.1 ld-linux-armhf.so.3"
# each library in a libs folder, and the ones linked into the game, with their licence
declare -A LICENCE=([libSDL2_mixer-2.0.so.0]=LICENSE.SDL2_mixer.txt
  [libmodplug.so.1]=LICENSE.libmodplug.txt [zlib]=LICENSE.zlib.txt
  [libstdc++]=LICENSE.libstdc++.txt)
LINKED="zlib libstdc++"

failures=0
pass() { echo "ok: $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unzip -q "$zip" -d "$dir/zip" || { echo "FAIL: $zip cannot be unpacked"; exit 1; }
top=$dir/zip
game=$top/glump4

checkLayout() {
  local expected=("GLUMP 4.sh" glump4/port.json glump4/README.md glump4/screenshot.png
    glump4/gameinfo.xml glump4/licenses/LICENSE.glump4.txt)
  local device lib extra file
  for device in $DEVICES; do
    expected+=("glump4/glump4.$device" "glump4/libs.$device/libSDL2_mixer-2.0.so.0"
      "glump4/libs.$device/libmodplug.so.1")
  done
  for file in "$host"/data/*.qpk; do expected+=("glump4/data/${file##*/}"); done
  for file in "${expected[@]}"; do
    [ -f "$top/$file" ] || fail "layout: $file is missing"
  done
  extra=$(cd "$top" && ls -A | grep -vx -e "GLUMP 4.sh" -e glump4)
  [ -z "$extra" ] && pass "layout: the launcher, glump4/ and what it holds" ||
    fail "layout: more at the top than the launcher and glump4/: $extra"
}

checkLauncher() {
  local launcher="$top/GLUMP 4.sh"
  if grep -q $'\r' "$launcher"; then fail "launcher: CR line ends"; else pass "launcher: LF line ends"; fi
  [ "$(head -c 2 "$launcher")" = '#!' ] || fail "launcher: no #! line"
  local err
  err=$(bash -n "$launcher" 2>&1) || fail "launcher: not valid bash: $err"
}

checkModes() {
  local file
  for file in "GLUMP 4.sh" glump4/glump4.aarch64 glump4/glump4.armhf; do
    [ -x "$top/$file" ] && pass "mode: $file is executable" || fail "mode: $file is not executable"
  done
}

checkPortJson() {
  local why
  why=$(python3 - "$game/port.json" "$top" 2>&1 <<'PY'
import json, os, sys
try:
    port = json.load(open(sys.argv[1]))
except ValueError as e:
    sys.exit("not JSON: %s" % e)
attr = port.get("attr") or {}
problems = []
if not port.get("name", "").endswith(".zip"):
    problems.append("name is no zip name")
items = port.get("items") or []
if not items:
    problems.append("no items")
for item in items:
    if not os.path.exists(os.path.join(sys.argv[2], item)):
        problems.append("item %s is not in the zip" % item)
for key in ("title", "desc", "inst"):
    if not isinstance(attr.get(key), str) or not attr.get(key):
        problems.append("attr.%s is no text" % key)
for key in ("porter", "genres"):
    if not isinstance(attr.get(key), list) or not attr.get(key):
        problems.append("attr.%s is no list" % key)
if "image" not in attr:
    problems.append("attr.image is missing")
if attr.get("rtr") is not True:
    problems.append("attr.rtr is not true")
if attr.get("arch") != ["aarch64", "armhf"]:
    problems.append("attr.arch is %r" % attr.get("arch"))
if attr.get("min_glibc") != "2.30":
    problems.append("attr.min_glibc is %r" % attr.get("min_glibc"))
if "runtime" not in attr or attr["runtime"] is not None:
    problems.append("attr.runtime is not null")
if problems:
    sys.exit("; ".join(problems))
PY
) && pass "port.json: name, items and attr as PortMaster reads them" || fail "port.json: $why"
}

checkGameinfo() {
  local why
  why=$(python3 - "$game/gameinfo.xml" "$top" 2>&1 <<'PY'
import os, sys
import xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except ET.ParseError as e:
    sys.exit("not XML: %s" % e)
game = root.find("game")
if root.tag != "gameList" or game is None:
    sys.exit("no gameList with a game")
problems = []
for key in ("path", "name", "image"):
    if not (game.findtext(key) or "").strip():
        problems.append("no %s" % key)
for key in ("path", "image"):
    value = game.findtext(key) or ""
    if value and not os.path.isfile(os.path.join(sys.argv[2], value)):
        problems.append("%s %s is not in the zip" % (key, value))
if problems:
    sys.exit("; ".join(problems))
PY
) && pass "gameinfo.xml: a gameList entry for the launcher and the screenshot" || fail "gameinfo.xml: $why"
}

checkLicences() {
  local lib name licence ok=1
  cmp -s "$game/licenses/LICENSE.glump4.txt" "$here/../LICENSE" || { fail "licences: not the game's LICENSE"; ok=0; }
  for lib in "$game"/libs.*/* $LINKED; do
    name=${lib##*/}
    licence=${LICENCE[$name]:-}
    if [ -z "$licence" ]; then
      fail "licences: $name has none named here"
      ok=0
    elif [ ! -s "$game/licenses/$licence" ]; then
      fail "licences: $licence for $name is missing or empty"
      ok=0
    fi
  done
  [ $ok = 1 ] && pass "licences: the game's and one for every library inside"
}

# every binary and bundled library: its architecture, C library versions and needed libraries
checkBinaries() {
  local device file header lib out allowed=$dir/allowed
  for device in $DEVICES; do
    { printf '%s\n' $FIRMWARE_LIBS; ls "$game/libs.$device"; } > "$allowed"
    for file in "$game/glump4.$device" "$game/libs.$device"/*; do
      header=$(readelf -h "$file" 2>/dev/null)
      if ! grep -q "Machine:.*${MACHINE[$device]}\$" <<<"$header"; then
        fail "architecture: ${file#"$top"/} is not ${MACHINE[$device]}"
      elif [ "$device" = armhf ] && ! grep -q "hard-float" <<<"$header"; then
        fail "architecture: ${file#"$top"/} is not hard-float"
      else
        pass "architecture: ${file#"$top"/} is ${MACHINE[$device]}"
      fi
      for lib in $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -vxF -f "$allowed"); do
        fail "needed: ${file#"$top"/} loads $lib, which neither a firmware nor the port brings"
      done
    done
    out=$(bash "$here/check_glibc.sh" "$GLIBC_LIMIT" "$game/glump4.$device" "$game/libs.$device"/*) ||
      failures=$((failures + 1))
    sed "s|$top/||; /^FAIL/!s/^/ok: glibc: /" <<<"$out"
  done
}

checkData() {
  local file ok=1
  for file in "$host"/data/*.qpk; do
    cmp -s "$file" "$game/data/${file##*/}" || { fail "data: ${file##*/} differs from the host's"; ok=0; }
  done
  [ $ok = 1 ] && pass "data: the host build's archives"
}

checkScreenshot() {
  local why
  why=$(python3 - "$game/screenshot.png" 2>&1 <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("not a PNG")
w, h, depth, colour = struct.unpack(">IIBB", data[16:26])
if (w, h) != (640, 480):
    sys.exit("%d x %d, not 640 x 480" % (w, h))
# the game's own writer: 8-bit RGB rows without filters; a picture of the game has many colours
idat, pos = b"", 8
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + length]
    pos += 12 + length
raw = zlib.decompress(idat)
row = 1 + 3 * w
colours = {raw[y * row + 1 + 3 * x:y * row + 4 + 3 * x] for y in range(0, h, 4) for x in range(0, w, 4)}
if depth != 8 or colour != 2 or len(colours) < 16:
    sys.exit("%d colours of %d bits, colour type %d: not a picture of the game" % (len(colours), depth, colour))
PY
) && pass "screenshot: 640 x 480, a picture of the game" || fail "screenshot: $why"
}

# The aarch64 game in the port's layout under qemu, its libraries from its libs folder and the
# rest from Debian 11's, as a firmware would give them.
checkRoute() {
  local sysroot wrapper out
  sysroot=$(bash "$here/../scripts/make-sysroot.sh" port arm64) || { fail "route: no arm64 sysroot"; return; }
  wrapper=$dir/glump4-port
  # Debian 11's folders named whole: the loader's cache is this machine's and may name arm64
  # libraries of its own Debian, which qemu takes where the sysroot has no file of that path
  printf '#!/bin/sh\nQEMU_LD_PREFIX=%s LD_LIBRARY_PATH=%s exec qemu-aarch64-static %s "$@"\n' \
    "$sysroot" "$game/libs.aarch64:$sysroot/lib/aarch64-linux-gnu:$sysroot/usr/lib/aarch64-linux-gnu" \
    "$game/glump4.aarch64" > "$wrapper"
  chmod +x "$wrapper"
  if out=$(cd "$game" && bash "$here/check_route.sh" "$wrapper" "$host/routes/glump401.rec" 1 "$host/glump4"); then
    pass "route: the aarch64 game replays level 1 as the host's: $(tail -n 2 <<<"$out" | head -n 1)"
  else
    fail "route: the aarch64 game departs from the host's on level 1:"
    echo "$out" | tail -n 5
  fi
}

checkLayout
checkLauncher
checkModes
checkPortJson
checkGameinfo
checkLicences
checkBinaries
checkData
checkScreenshot
[ $replay = 1 ] && checkRoute
if [ $failures -gt 0 ]; then
  echo "$failures checks of $zip failed"
  exit 1
fi
echo "every check of $zip passed"
