#!/usr/bin/env bash
# Fails when SDL is reached outside the platform layer or a source file declares its own externs.
# Only src/platform/ (the backends) and tests/platform/ (the backends' own tests) may include an
# SDL header; the game, its tools, benches and other tests go through src/platform/platform.h.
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
exit $status
