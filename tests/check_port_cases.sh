#!/usr/bin/env bash
# The port's checker itself: each case breaks one thing in a copy of a good zip, and
# check_port.sh must fail on it with the message naming that thing.
#   check_port_cases.sh ZIP HOST_BUILD
set -u
here=$(cd "$(dirname "$0")" && pwd)
zip=$(realpath "${1:?zip}")
host=$(cd "${2:?host build folder}" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# a black 640 x 480 PNG
blankPng() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 640, 480, 8, 2, 0, 0, 0))
    + chunk(b"IDAT", zlib.compress(bytes((1 + 3 * 640) * 480))) + chunk(b"IEND", b""))
PY
}

# what is done in the unpacked copy | what the checker must say
CASES=(
  "sed -i 's/\$/\\r/' 'GLUMP 4.sh'|launcher: CR line ends"
  "chmod -x glump4/glump4.armhf|mode: glump4/glump4.armhf is not executable"
  "sed -i 's/\"rtr\": true/\"rtr\": false/' glump4/port.json|attr.rtr is not true"
  "sed -i 's/\"2.30\"/\"2.36\"/' glump4/port.json|attr.min_glibc is '2.36'"
  "sed -i 's#glump4/screenshot.png#glump4/cover.png#' glump4/gameinfo.xml|image ./glump4/cover.png is not in the zip"
  "rm glump4/licenses/LICENSE.SDL2_mixer.txt|LICENSE.SDL2_mixer.txt for libSDL2_mixer-2.0.so.0 is missing"
  "cp glump4/libs.armhf/libmodplug.so.1 glump4/libs.armhf/libextra.so.1|libextra.so.1 has none named here"
  "cp glump4/glump4.armhf glump4/glump4.aarch64|glump4/glump4.aarch64 is not AArch64"
  "cp '$host/glump4' glump4/glump4.armhf|glump4/glump4.armhf is not ARM"
  "cp '$host/glump4' glump4/glump4.armhf|glump4.armhf needs GLIBC_2.3[4-9]"
  "cp '$host/glump4' glump4/glump4.armhf|glump4.armhf loads libSDL-1.2.so.0, which neither"
  "echo >> glump4/data/maps.qpk|data: maps.qpk differs"
  "rm glump4/data/music.qpk|layout: glump4/data/music.qpk is missing"
  "touch stray.txt|more at the top than the launcher and glump4/: stray.txt"
  "'$host/tools/shotpng/shotpng' 1 '$host/stage/gfx/back.bmp' glump4/screenshot.png|screenshot: 640 x 192, not 640 x 480"
  "blankPng glump4/screenshot.png|screenshot: 1 colours: not a picture of the game"
)

# One case in a folder of its own; its verdict in $dir/N.verdict, "ok:" or "FAIL:" first.
runCase() {
  local n=$1 change=${CASES[$1]%%|*} expected=${CASES[$1]#*|} out status
  cp -a "$dir/good" "$dir/$n"
  (cd "$dir/$n" && eval "$change") 2>/dev/null
  (cd "$dir/$n" && zip -q -r -X "$dir/$n.zip" .)
  out=$(bash "$here/check_port.sh" "$dir/$n.zip" "$host" --no-route)
  status=$?
  if [ $status -eq 0 ]; then
    echo "FAIL: the checker passed a zip after: $change"
  elif ! grep -q -- "$expected" <<<"$out"; then
    echo "FAIL: after \"$change\" the checker did not say \"$expected\":"
    grep FAIL <<<"$out" | sed 's/^/  /'
  else
    echo "ok: $expected"
  fi > "$dir/$n.verdict"
}

unzip -q "$zip" -d "$dir/good"
# two at a time, as the machines have two cores
for n in "${!CASES[@]}"; do
  runCase "$n" &
  [ $((n % 2)) -eq 0 ] || wait
done
wait
failures=0
for n in "${!CASES[@]}"; do
  cat "$dir/$n.verdict"
  grep -q '^ok:' "$dir/$n.verdict" || failures=$((failures + 1))
done
bash "$here/check_port.sh" "$zip" "$host" --no-route >/dev/null ||
  { echo "FAIL: the checker fails the good zip"; failures=$((failures + 1)); }
[ $failures -eq 0 ] && echo "the checker caught all ${#CASES[@]} faults" || exit 1
