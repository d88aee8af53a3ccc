#!/usr/bin/env bash
# Feeds check_layering.sh small made-up source trees, so a rule that quietly stops matching
# (and lets every tree pass) is caught: each case is the files of a tree, each with the one
# header it includes, and whether the check must fail.
set -u
check=$(dirname "$0")/check_layering.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case name, expected status, then "file=included header" for every file of the tree
cases=(
  "one way|0|flow/play.cpp=flow/title.h flow/title.cpp=flow/kit.h flow/kit.cpp=world/state.h flow/play.h=world/state.h flow/title.h=world/state.h flow/kit.h=world/state.h hiscore/hiscores.cpp=input/input.h"
  "two sources include each other|1|flow/play.cpp=flow/title.h flow/title.cpp=flow/play.h flow/play.h=world/state.h flow/title.h=world/state.h"
  "a header and a source|1|flow/play.h=flow/title.h flow/title.cpp=flow/play.h flow/play.cpp=world/state.h flow/title.h=world/state.h"
  "a header beside its user|1|flow/play.cpp=title.h flow/title.cpp=flow/play.h flow/play.h=world/state.h flow/title.h=world/state.h"
  "a loop of three|1|flow/a.cpp=flow/b.h flow/b.cpp=flow/c.h flow/c.cpp=flow/a.h flow/a.h=world/state.h flow/b.h=world/state.h flow/c.h=world/state.h"
  "hiscore reaches into flow|1|hiscore/entry.cpp=flow/play.h flow/play.h=world/state.h flow/play.cpp=world/state.h"
  "a module includes its own header|0|flow/play.cpp=flow/play.h flow/play.h=world/state.h"
  "SDL in a game module|1|gfx/video.cpp=SDL.h"
  "SDL in a backend|0|platform/sdl12/video.cpp=SDL.h platform/sdl_audio.cpp=SDL_mixer.h"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name expected files <<<"$entry"
  tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree/src/flow" "$tree/src/hiscore" "$tree/src/world"
  for file in $files; do
    mkdir -p "$(dirname "$tree/src/${file%%=*}")"
    echo "#include \"${file#*=}\"" >>"$tree/src/${file%%=*}"
  done
  bash "$check" "$tree" >"$work/out" 2>&1
  status=$?
  [ "$status" -ne 0 ] && status=1
  if [ "$status" != "$expected" ]; then
    echo "case \"$name\": status $status, expected $expected"
    cat "$work/out"
    failures=1
  fi
done
exit $failures
