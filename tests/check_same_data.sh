#!/usr/bin/env bash
# The data is made by the host's tools, the same bytes for every architecture. This proves it
# would be the same if made here: the cross build's own tools (run under the emulator) draw every
# picture, compile every level, synthesize every sound and compose every tune again, and each
# file must equal the one the host's tools staged.
#   check_same_data.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 src=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
tools=$build/tools
status=0
compare() {
  local made=$1 staged=$2
  if ! cmp -s "$made" "$staged"; then
    echo "FAIL: $(basename "$staged") differs from the host's: $(cmp "$made" "$staged" 2>&1 | head -n 1)"
    status=1
  fi
}
mkdir -p "$out/gfx" "$out/maps" "$out/sound" "$out/music"
"$tools/gfxbuild/gfxbuild" "$src/assets/gfx" "$out/gfx" >/dev/null || { echo "FAIL: gfxbuild"; exit 1; }
for staged in "$build"/stage/gfx/*.bmp; do compare "$out/gfx/$(basename "$staged")" "$staged"; done
for staged in "$build"/stage/maps/*.bin; do
  name=$(basename "$staged" .bin)
  source=$src/assets/maps/$name.tmx
  [ -f "$source" ] || source=$src/assets/maps/$name.txt
  "$tools/mapc/mapc" --legend "$src/assets/maps/legend.txt" "$source" "$out/maps/$name.bin" >/dev/null ||
    { echo "FAIL: mapc $name"; status=1; continue; }
  compare "$out/maps/$name.bin" "$staged"
done
for staged in "$build"/stage/sound/*.wav; do
  name=$(basename "$staged" .wav)
  "$tools/sfxsynth/sfxsynth" "$src/assets/sound/$name.txt" "$out/sound/$name.wav" >/dev/null ||
    { echo "FAIL: sfxsynth $name"; status=1; continue; }
  compare "$out/sound/$name.wav" "$staged"
done
for staged in "$build"/stage/music/*.mod; do
  name=$(basename "$staged" .mod)
  "$tools/modcompose/modcompose" "$src/assets/music/$name.txt" "$out/music/$name.mod" >/dev/null ||
    { echo "FAIL: modcompose $name"; status=1; continue; }
  compare "$out/music/$name.mod" "$staged"
done
count=$(find "$build/stage" -type f | wc -l)
[ $status -eq 0 ] && echo "the $count staged files are made alike here"
exit $status
