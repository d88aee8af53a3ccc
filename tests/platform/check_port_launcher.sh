#!/usr/bin/env bash
# The handheld port's launcher, run for real against a stand-in PortMaster on a virtual X screen
# of the given size, with this machine's SDL2 game in the port's layout: the launcher does what
# PortMaster expects of it, the game fills the screen with its picture scaled by the largest whole
# multiple that fits and black bars around it, log.txt is written, the options, hiscores and
# savegame land in conf/, and SIGTERM (the exit hotkey) saves and ends the game at once.
#   check_port_launcher.sh GAME BUILD_DIR SOURCE_DIR WIDTH HEIGHT [full]
# With "full" the options are also changed and the game ended in them, which writes glump4.cfg,
# and the level is played to its end, which writes the savegame.
set -u
game=$1 build=$2 source=$3 width=$4 height=$5
full=0
[ "${6:-}" = full ] && full=1
for tool in Xvfb xdotool import convert compare; do
  command -v $tool >/dev/null ||
    { echo "$tool is missing: bash scripts/install-deps.sh test sdl2"; exit 77; }
done

root=$(mktemp -d)
xvfb=""
launcher=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$launcher" ] && kill -KILL "$launcher" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "$width x $height: $*"; exit 1; }

# the port as PortMaster unpacks it, with the binary of this machine's architecture
ports=$root/roms/ports
gamedir=$ports/glump4
mkdir -p "$gamedir/data" "$gamedir/libs.x86_64" "$root/home"
cp "$source/dist/port/GLUMP 4.sh" "$ports/"
cp "$game" "$gamedir/glump4.x86_64"
cp "$build"/data/*.qpk "$gamedir/data/"

# PortMaster's control folder, found through XDG_DATA_HOME: its variables, the functions every
# launcher calls (each noting that it ran) and a gptokeyb that notes what it was asked to watch
pm=$root/xdg/PortMaster
mkdir -p "$pm"
calls=$root/calls
mapping="03000000de2800000112000001000000,Test Pad,a:b1,b:b0,start:b9,back:b8,platform:Linux,"
cat >"$pm/control.txt" <<EOF
directory="${root#/}/roms"
ESUDO=""
GPTOKEYB="$pm/gptokeyb"
DEVICE_ARCH="x86_64"
DISPLAY_WIDTH=$width
DISPLAY_HEIGHT=$height
CFW_NAME="TestOS"
get_controls() { echo get_controls >>"$calls"; ANALOGSTICKS=2; sdl_controllerconfig="$mapping"; }
pm_platform_helper() { echo "pm_platform_helper \$1" >>"$calls"; }
pm_finish() { echo pm_finish >>"$calls"; }
EOF
echo "echo mod_TestOS >>\"$calls\"" >"$pm/mod_TestOS.txt"
printf '#!/bin/sh\necho "gptokeyb $*" >>"%s"\n' "$calls" >"$pm/gptokeyb"
chmod +x "$pm/gptokeyb"

Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$root/display" 2>"$root/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$root/display" ] && break; sleep 0.05; done
[ -s "$root/display" ] || { cat "$root/xvfb.log"; fail "Xvfb did not start"; }
DISPLAY=:$(cat "$root/display")
export DISPLAY

# the launcher as the firmware starts it, the game's output to the screen and no sound card
video=x11
launch() {
  (cd "$ports" && exec env -u XDG_CONFIG_HOME HOME="$root/home" XDG_DATA_HOME="$root/xdg" \
    SDL_VIDEODRIVER=$video SDL_AUDIODRIVER=dummy bash "./GLUMP 4.sh" "$@" >"$root/out" 2>&1) &
  launcher=$!
}

# the launcher's own lines end in LF; a CR would reach bash as part of every command
! grep -q $'\r' "$ports/GLUMP 4.sh" || fail "the launcher has CR line ends"
# the exit hotkey and pm_finish end what runs; a launcher's own killing or trap would fight them
! grep -qwE "pkill|killall|trap" "$ports/GLUMP 4.sh" || fail "the launcher kills or traps on its own"

conf=$gamedir/conf/glump4

# The game's pid, found as the exit hotkey finds it: by its name, here among the launcher's children.
find_game() {
  pid=""
  for _ in $(seq 200); do
    pid=$(pgrep -x -P "$launcher" glump4.x86_64) && return
    sleep 0.05
  done
  cat "$root/out"
  fail "no process called glump4.x86_64 (the exit hotkey finds the game by that name)"
}

# Waits until the trace of the game's input polls has passed the given poll.
await_poll() {
  local last=0
  for _ in $(seq 400); do
    last=$(tail -n 1 "$root/trace" 2>/dev/null | cut -d' ' -f1)
    [ "${last:-0}" -gt "$1" ] && return
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  cat "$root/out"
  fail "the game never reached input poll $1"
}

# log.txt is written by a tee of the launcher's, which may finish a moment after the launcher.
await_log() {
  for _ in $(seq 100); do
    grep -q "$1" "$gamedir/log.txt" 2>/dev/null && return
    sleep 0.02
  done
  cat "$gamedir/log.txt"
  fail "log.txt lacks $2"
}

# The exit hotkey: SIGTERM to the game, which ends at once; the time it took is printed, and
# only a game still running after five seconds (a busy machine's moments) fails here.
hotkey() {
  local start took
  start=$(date +%s%N)
  kill -TERM "$pid"
  while kill -0 "$pid" 2>/dev/null && [ $(($(date +%s%N) - start)) -lt 5000000000 ]; do sleep 0.01; done
  took=$((($(date +%s%N) - start) / 1000000))
  kill -0 "$pid" 2>/dev/null && fail "$1: the game still ran $took ms after SIGTERM"
  echo "$1: the game ended $took ms after SIGTERM"
  pid=""
  wait "$launcher"
  launcher=""
}

if [ "$full" = 1 ]; then
  # The title from the first input on, then OPTIONS, and MUSIC VOLUME one step down: a change
  # that leaving the options screen saves, and so must the exit hotkey. With no savegame yet
  # the menu opens on NEW GAME, three steps above OPTIONS.
  enter=13 down=274 left=276
  recording=$root/options.rec
  {
    printf 'GLUMP4 REPLAY 1\nseed 7\nlevel 0\ntest 0\n'
    poll=160
    for key in $enter $enter $enter; do
      printf 'k %d 1 %d 0\nk %d 0 %d 0\n' "$poll" "$key" $((poll + 1)) "$key"
      poll=$((poll + 10))
    done
    poll=240
    for key in $enter $down $down $down $enter $down $down $left; do
      printf 'k %d 1 %d 0\nk %d 0 %d 0\n' "$poll" "$key" $((poll + 1)) "$key"
      poll=$((poll + 15))
    done
    echo "end 100000000"
  } >"$recording"
  launch --fast --replay "$recording" --trace "$root/trace"
  find_game
  await_poll $((poll + 30))
  hotkey "in the options"
  grep -q "^mus_volume" "$conf/glump4.cfg" 2>/dev/null ||
    fail "the changed options were not saved to conf/glump4/glump4.cfg"
  rm -f "$root/trace" "$calls"
fi

# The first level from its route, unpaced; in play the sky fills the picture's top row and its
# sides, so the picture's edges show on the screen.
route=$build/routes/glump401.rec
[ -f "$route" ] || fail "no recording $route"
launch --fast --replay "$route" --trace "$root/trace"
find_game
await_poll 30

# what the game was given
environ=$(tr '\0' '\n' <"/proc/$pid/environ")
for want in "GLUMP4_DATA=$gamedir/data" "XDG_CONFIG_HOME=$gamedir/conf" "XDG_DATA_HOME=$gamedir/conf" \
  "SDL_GAMECONTROLLERCONFIG=$mapping" "DISPLAY_WIDTH=$width" "DISPLAY_HEIGHT=$height"; do
  grep -qxF "$want" <<<"$environ" || fail "the game was not given $want"
done
grep -q "^LD_LIBRARY_PATH=$gamedir/libs.x86_64:" <<<"$environ" ||
  fail "LD_LIBRARY_PATH does not start with the port's libs.x86_64"
[ "$(readlink "/proc/$pid/cwd")" = "$gamedir/conf" ] || fail "the game was not started in conf/"
command=$(tr '\0' ' ' <"/proc/$pid/cmdline")
[ "$command" = "$gamedir/glump4.x86_64 -fs --fast --replay $route --trace $root/trace " ] ||
  fail "the game was not started full screen with the launcher's arguments: $command"

# the window covers the screen
window=$(xdotool search --name "GLUMP 4" | head -n 1)
[ -n "$window" ] || fail "no window called GLUMP 4"
geometry=$(xdotool getwindowgeometry "$window")
if ! grep -q "Position: 0,0" <<<"$geometry" || ! grep -q "Geometry: ${width}x${height}" <<<"$geometry"; then
  fail "the window does not fill the screen: $geometry"
fi

# the picture: the largest whole multiple of 320 x 240 that fits, centred, black around it
scale=$((width / 320 < height / 240 ? width / 320 : height / 240))
pw=$((320 * scale)) ph=$((240 * scale))
px=$(((width - pw) / 2)) py=$(((height - ph) / 2))
shot=$root/screen.ppm
import -window root "$shot" || fail "no screenshot of the X screen"
brightest() { convert "$shot" -crop "$1" +repage -format '%[max]' info:; }
for bar in "${px}x${height}+0+0" "${px}x${height}+$((px + pw))+0" \
  "${width}x${py}+0+0" "${width}x${py}+0+$((py + ph))"; do
  case $bar in 0x*|*x0+*) continue ;; esac
  [ "$(brightest "$bar")" = 0 ] || fail "the bar $bar is not black"
done
# the status panel keeps the bottom rows dark; the sky reaches the other three edges
for edge in "1x${ph}+${px}+${py}" "1x${ph}+$((px + pw - 1))+${py}" "${pw}x1+${px}+${py}"; do
  [ "$(brightest "$edge")" != 0 ] || fail "the picture does not reach its edge $edge"
done
# every pixel of the game's picture is a scale x scale block of one colour
convert "$shot" -crop "${pw}x${ph}+${px}+${py}" +repage "$root/picture.ppm"
convert "$root/picture.ppm" -sample 320x240! -sample "${pw}x${ph}!" "$root/blocks.ppm"
differ=$(compare -metric AE "$root/picture.ppm" "$root/blocks.ppm" null: 2>&1)
[ "$differ" = 0 ] || fail "the picture is not scaled ${scale}x by whole pixels ($differ pixels differ)"

hotkey "in play"
await_log "^level 1 .* polls" "the summary the game printed"
[ -s "$conf/hiscores.dat" ] || fail "no hiscores in conf/glump4"
# gptokeyb runs beside the game, so its line may come at any point
grep -qx "gptokeyb glump4.x86_64" "$calls" || { cat "$calls"; fail "gptokeyb was not started for glump4.x86_64"; }
[ "$(grep -v "^gptokeyb" "$calls")" = "mod_TestOS
get_controls
pm_platform_helper $gamedir/glump4.x86_64
pm_finish" ] || { cat "$calls"; fail "the launcher did not call PortMaster as expected"; }

if [ "$full" = 1 ]; then
  # The level played to its end starts the next one, which writes the savegame; the picture
  # was checked above, and the dummy video driver takes a quarter of the X server's time.
  video=dummy
  launch --fast --replay "$route"
  wait "$launcher"
  launcher=""
  await_log "^level 2 " "the summary of a route that reached level 2"
  [ -s "$conf/savegame.dat" ] || fail "no savegame in conf/glump4"
fi

[ -z "$(find "$root/home" -iname '*glump*')" ] || fail "the game wrote into the home folder"
for f in "$ports"/* "$gamedir"/*; do
  case ${f#"$ports"/} in
    "GLUMP 4.sh"|glump4|glump4/glump4.x86_64|glump4/data|glump4/libs.x86_64|glump4/conf|glump4/log.txt) ;;
    *) fail "the run left $f beside the port's own files" ;;
  esac
done
echo "$width x $height: ${scale}x at $px,$py; in conf/glump4: $(cd "$conf" && echo *)"
