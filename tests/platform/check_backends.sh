#!/usr/bin/env bash
# Plays one level's route on the SDL 1.2 build and on this SDL2 build with the same options and
# compares what came out: the summary line, the run recorded anew (its world checks every 60
# polls) and the --shot pictures at the given polls, byte for byte.
#   check_backends.sh SDL12_BUILD SDL2_BUILD RECORDING LEVEL "OPTIONS" "POLL ..."
# SDL12_BUILD is the build folder of the SDL 1.2 game (glump4 and data/); without it the check is
# skipped (status 77).
set -u
old=$1 new=$2 rec=$3 level=$4 options=$5 polls=$6
if [ ! -x "$old/glump4" ] || [ ! -f "$old/data/gfx.qpk" ]; then
  echo "skipped: no SDL 1.2 build in $old (make build makes it)"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# play: NAME BUILD, in a folder of its own (no hiscores or savegame of another run)
play() {
  local name=$1 build=$2 shots="" p
  mkdir -p "$dir/$name"
  ln -s "$build/data" "$dir/$name/data"
  for p in $polls; do shots="$shots --shot $p:shot$p.bmp"; done
  # shellcheck disable=SC2086 # options and shots are lists of words
  (cd "$dir/$name" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/glump4" $options \
    --level "$level" --replay "$rec" --record again.rec --fast $shots >out.txt 2>err.txt)
  echo $? >"$dir/$name/status"
}

play sdl12 "$old"
play sdl2 "$new"
status=0
for name in sdl12 sdl2; do
  if [ "$(cat "$dir/$name/status")" != 0 ]; then
    echo "the $name game ended with status $(cat "$dir/$name/status"):"
    cat "$dir/$name/err.txt"
    status=1
  fi
done
[ $status -eq 0 ] || exit 1
summary12=$(tail -n 1 "$dir/sdl12/out.txt") summary2=$(tail -n 1 "$dir/sdl2/out.txt")
echo "SDL 1.2: $summary12"
echo "SDL2:    $summary2"
[ "$summary12" = "$summary2" ] || { echo "the summaries differ"; status=1; }
checks=$(grep -c '^c ' "$dir/sdl12/again.rec")
if ! cmp -s "$dir/sdl12/again.rec" "$dir/sdl2/again.rec"; then
  echo "the runs differ (recorded anew, first difference):"
  diff "$dir/sdl12/again.rec" "$dir/sdl2/again.rec" | head -n 5
  status=1
fi
[ "$checks" -gt 0 ] || { echo "the run recorded no world checks"; status=1; }
for p in $polls; do
  for name in sdl12 sdl2; do
    [ -s "$dir/$name/shot$p.bmp" ] || { echo "$name wrote no picture at poll $p"; status=1; }
  done
  if ! cmp -s "$dir/sdl12/shot$p.bmp" "$dir/sdl2/shot$p.bmp"; then
    echo "the pictures at poll $p differ"
    status=1
  fi
done
[ $status -eq 0 ] && echo "same summary, $checks world checks and $(echo $polls | wc -w) pictures"
exit $status
