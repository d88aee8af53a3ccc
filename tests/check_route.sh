#!/usr/bin/env bash
# Plays a level's route recording through the real game and checks that the level was finished:
# the run goes on to the next level, or after the last level to the title with the level done;
# and that the route takes a good player 60 to 150 seconds (3600 to 9000 frames).
#   check_route.sh GAME RECORDING LEVEL   (run in the build folder, where data/ is; GAME and
#   RECORDING as absolute paths)
set -u
game=$1 rec=$2 n=$3
# a folder of its own, so the hiscores and savegame it writes touch no other run
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
ln -s "$PWD/data" "$dir/data"
out=$(cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --level "$n" --replay "$rec" --fast 2>&1)
status=$?
echo "$out"
[ $status -eq 0 ] || { echo "the game ended with status $status"; exit 1; }
summary=$(printf '%s\n' "$out" | tail -n 1)
read -r _ level _ _ _ lives _ _ _ completed _ polls <<<"$summary"
if [ "$polls" -lt 3600 ] || [ "$polls" -gt 9000 ]; then
  echo "the route of level $n takes $polls frames, not 60 to 150 seconds"
  exit 1
fi
if [ "$n" -lt 10 ] && [ "$level" = $((n + 1)) ]; then exit 0; fi
if [ "$n" -eq 10 ] && [ "$level" = 0 ] && [ "$completed" = yes ]; then exit 0; fi
echo "level $n was not finished by its route (summary: $summary)"
exit 1
