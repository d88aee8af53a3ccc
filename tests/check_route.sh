#!/usr/bin/env bash
# Plays a level's route recording through the real game and checks that the level was finished:
# the run goes on to the next level, or after the last level to the title with the level done;
# and that the route takes a good player 60 to 150 seconds (3600 to 9000 frames).
#   check_route.sh GAME RECORDING LEVEL [HOST_GAME]   (run in the build folder, where data/ is;
#   GAME, RECORDING and HOST_GAME as absolute paths)
# A cross build gives the host build's game: it plays the route first and records it anew, with
# the world's check every 60 polls; GAME (under the emulator) must replay that recording without
# departing from those checks, to the same summary and the same trace.
set -u
game=$1 rec=$2 n=$3 host=${4:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# a folder for each run, so the hiscores and savegame one writes touch no other run
play() {
  local where=$dir/$1
  shift
  mkdir "$where" && ln -s "$PWD/data" "$where/data"
  (cd "$where" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" --level "$n" --fast 2>&1)
}
if [ -n "$host" ]; then
  host_out=$(play host "$host" --replay "$rec" --record "$dir/checked.rec" --trace "$dir/host.trace")
  status=$?
  [ $status -eq 0 ] || { echo "$host_out"; echo "the host's game ended with status $status"; exit 1; }
  grep -q "^c " "$dir/checked.rec" || { echo "the host's recording holds no world checks"; exit 1; }
  rec=$dir/checked.rec
  out=$(play target "$game" --replay "$rec" --trace "$dir/target.trace")
else
  out=$(play target "$game" --replay "$rec")
fi
status=$?
echo "$out"
[ $status -eq 0 ] || { echo "the game ended with status $status"; exit 1; }
summary=$(printf '%s\n' "$out" | tail -n 1)
if [ -n "$host" ]; then
  host_summary=$(printf '%s\n' "$host_out" | tail -n 1)
  [ "$summary" = "$host_summary" ] || { echo "the host's game ended with: $host_summary"; exit 1; }
  cmp "$dir/host.trace" "$dir/target.trace" || { echo "the traces differ from the host's"; exit 1; }
  echo "summary, world checks and trace equal to the host's"
fi
read -r _ level _ _ _ lives _ _ _ completed _ polls <<<"$summary"
if [ "$polls" -lt 3600 ] || [ "$polls" -gt 9000 ]; then
  echo "the route of level $n takes $polls frames, not 60 to 150 seconds"
  exit 1
fi
if [ "$n" -lt 10 ] && [ "$level" = $((n + 1)) ]; then exit 0; fi
if [ "$n" -eq 10 ] && [ "$level" = 0 ] && [ "$completed" = yes ]; then exit 0; fi
echo "level $n was not finished by its route (summary: $summary)"
exit 1
