#!/usr/bin/env bash
# Installs the built game into a temporary prefix and checks what a player and a distribution
# see: every file in its place, the desktop entry and metainfo valid, the manual page clean and
# naming every option, and the installed binary, started from another folder, playing with every
# file it writes in the player's XDG folders and none in the working directory.
#   check_install.sh BUILD_DIR SOURCE_DIR   (BUILD_DIR holds routes/glump401.rec)
set -u
build=$(cd "$1" && pwd) src=$(cd "$2" && pwd)
id=io.github.wobblemole.glump4
status=0
fail() { echo "FAIL: $*"; status=1; }
for tool in desktop-file-validate appstreamcli groff; do
  command -v $tool >/dev/null || { echo "$tool is missing: bash scripts/install-deps.sh test"; exit 1; }
done

tmp=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "the install failed"; exit 1; }

for file in games/glump4 share/games/glump4/data/{gfx,maps,music,sound}.qpk \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/glump4.6 \
  share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/$id.png; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
[ -x "$prefix/games/glump4" ] || fail "the game is not executable"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
grep -qx 'Categories=Game;ArcadeGame;' "$prefix/share/applications/$id.desktop" ||
  fail "the desktop entry is not in Game;ArcadeGame;"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.txt" 2>&1 ||
  { cat "$tmp/appstream.txt"; fail "metainfo"; }
man=$prefix/share/man/man6/glump4.6
warnings=$(groff -man -ww -z "$man" 2>&1)
[ -z "$warnings" ] || fail "the manual page formats with warnings: $warnings"
# every option the command line knows, written as roff writes a minus
for option in $(grep -o '"--*[A-Za-z0-9]*"' "$src/src/app/options.cpp" | tr -d '"' | sort -u); do
  grep -qF -- "${option//-/\\-}" "$man" || fail "the manual page does not name $option"
done

# the installed game plays level 1 from an empty folder of its own
home=$tmp/home work=$tmp/work
mkdir -p "$home" "$work"
play() {  # play RECORDING [ARGS...]: the game's output in $tmp/out.txt and $tmp/err.txt
  local rec=$1
  shift
  (cd "$work" && env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$prefix/games/glump4" "$@" --replay "$rec" --fast >"$tmp/out.txt" 2>"$tmp/err.txt" </dev/null)
}
# First, with no savegame yet (one would open the menu on CONTINUE): the options screen, left
# after lowering the music, writes glump4.cfg.
options=$tmp/options.rec
{
  echo "GLUMP4 REPLAY 1"
  echo "seed 7"
  echo "level 0"
  echo "test 0"
  tap() { printf 'k %d 1 %s 0\nk %d 0 %s 0\n' "$1" "$2" $(($1 + 1)) "$2"; }
  # Return through the three intro screens, then one key every 15 polls from the title on:
  # the menu, down to OPTIONS, music down a step, up to BACK TO MENU
  for poll in 160 170 180; do tap $poll 13; done
  poll=240
  for key in 13 274 274 274 13 274 274 276 273 273 273 13; do
    tap $poll $key
    poll=$((poll + 15))
  done
  echo "end $((poll + 30))"
} >"$options"
play "$options" || fail "the options run ended with status $?"
grep -qx 'mus_volume=95' "$home/config/glump4/glump4.cfg" 2>/dev/null ||
  fail "glump4.cfg with the lowered music is not in the XDG config folder"

play "$build/routes/glump401.rec" --level 1 || fail "the installed game ended with status $?"
summary=$(tail -n 1 "$tmp/out.txt")
case $summary in
  "level 2 "*) ;;
  *) fail "the level 1 route did not finish the level: '$summary' $(cat "$tmp/err.txt")" ;;
esac
for file in data/glump4/hiscores.dat data/glump4/savegame.dat; do
  [ -f "$home/$file" ] || fail "no $file in the XDG data folder"
done
for folder in config/glump4 data/glump4; do
  [ "$(stat -c %a "$home/$folder")" = 700 ] || fail "$folder is not private to the player"
done

left=$(cd "$work" && find . -mindepth 1)
[ -z "$left" ] || fail "files in the working directory: $left"
others=$(cd "$home" && find . -type f ! -path ./data/glump4/hiscores.dat \
  ! -path ./data/glump4/savegame.dat ! -path ./config/glump4/glump4.cfg)
[ -z "$others" ] || fail "unexpected files in the player's folders: $others"

# a config folder that cannot be made costs one line and nothing else
: >"$tmp/blocked"
(cd "$work" && env HOME="$tmp/other" XDG_CONFIG_HOME="$tmp/blocked" XDG_DATA_HOME= \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$prefix/games/glump4" --replay "$options" --fast >"$tmp/out.txt" 2>"$tmp/err.txt" </dev/null) ||
  fail "a folder that cannot be made stopped the game"
[ "$(wc -l <"$tmp/err.txt")" -eq 1 ] && grep -qF "$tmp/blocked/glump4" "$tmp/err.txt" ||
  fail "expected one line naming $tmp/blocked/glump4, got: $(cat "$tmp/err.txt")"
[ "$(tail -n 1 "$tmp/out.txt")" = "level 0 score 0 lives 3 stars 0 completed no polls 450" ] ||
  fail "the blocked run did not play its recording through: $(cat "$tmp/out.txt")"
[ -z "$(cd "$work" && find . -mindepth 1)" ] || fail "the blocked run wrote into the working directory"
[ -f "$tmp/other/.local/share/glump4/hiscores.dat" ] || fail "the blocked run lost its data folder"

[ $status -eq 0 ] && echo "installed game checked"
exit $status
