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

# port.json, gameinfo.xml and the screenshot, read by one helper
checkFiles() {
  local out status
  out=$(python3 "$here/check_port_files.py" "$top" 2>&1)
  status=$?
  echo "$out"
  failures=$((failures + $(grep -c '^FAIL' <<<"$out")))
  [ $status -eq 0 ] || grep -q '^FAIL' <<<"$out" || fail "files: the helper ended with status $status"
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
checkLicences
checkBinaries
checkData
checkFiles
[ $replay = 1 ] && checkRoute
if [ $failures -gt 0 ]; then
  echo "$failures checks of $zip failed"
  exit 1
fi
echo "every check of $zip passed"
