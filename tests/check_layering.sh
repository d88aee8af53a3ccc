#!/usr/bin/env bash
# Fails when game rules reach for SDL directly or a source file declares its own externs.
set -u
top=${1:-.}
status=0
if grep -nE '#\s*include\s*[<"]SDL' "$top"/src/world/* "$top"/src/flow/* 2>/dev/null; then
  echo "world/ and flow/ must not include SDL headers"
  status=1
fi
if grep -nE '^\s*extern\s' "$top"/src/*/*.cpp 2>/dev/null; then
  echo "extern declarations belong in headers"
  status=1
fi
exit $status
