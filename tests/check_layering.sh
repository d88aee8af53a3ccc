#!/usr/bin/env bash
# Fails when SDL is reached outside the platform layer, a source file declares its own externs,
# the screens and the play loop lean on one another (each flow module must be usable without the
# ones that use it), or the hiscore table reaches up into the screens. Only src/platform/ (the
# backends) and tests/platform/ (the backends' own tests) may include an SDL header.
set -u
top=${1:-.}
status=0
sdl=$(cd "$top" && grep -rlE '#\s*include\s*[<"]SDL' src tools bench tests 2>/dev/null |
  grep -vE '^(src|tests)/platform/')
if [ -n "$sdl" ]; then
  echo "SDL headers outside src/platform/:"
  echo "$sdl"
  status=1
fi
if grep -nE '^\s*extern\s' "$top"/src/*/*.cpp "$top"/src/platform/*/*.cpp 2>/dev/null; then
  echo "extern declarations belong in headers"
  status=1
fi
if grep -nE '#\s*include\s*"(\.\./)?flow/' "$top"/src/hiscore/* 2>/dev/null; then
  echo "hiscore/ must not include flow/ headers"
  status=1
fi

# "user used" for every flow module (a .cpp with its .h) that includes another's header,
# whether as "flow/x.h" or as "x.h" beside it
flowEdges() {
  local file user used
  for file in "$top"/src/flow/*.cpp "$top"/src/flow/*.h; do
    [ -e "$file" ] || continue
    user=$(basename "${file%.*}")
    sed -nE 's/^\s*#\s*include\s*"(flow\/)?([A-Za-z0-9_]+)\.h".*/\2/p' "$file" |
      while read -r used; do
        if [ "$used" != "$user" ] && [ -e "$top/src/flow/$used.h" ]; then
          echo "$user $used"
        fi
      done
  done | sort -u
}
edges=$(flowEdges)
if [ -n "$edges" ]; then
  pairs=$(while read -r user used; do
    if [[ "$user" < "$used" ]] && grep -qx "$used $user" <<<"$edges"; then
      echo "flow/$user and flow/$used include each other's headers"
    fi
  done <<<"$edges")
  if [ -n "$pairs" ]; then
    echo "$pairs"
    status=1
  elif ! tsort <<<"$edges" >/dev/null; then
    echo "flow modules include each other's headers in a loop (named above)"
    status=1
  fi
fi
exit $status
