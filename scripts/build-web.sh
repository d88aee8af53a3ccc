#!/usr/bin/env bash
# make web: the web libraries (built once, then taken from the cache), the archives of the native
# build, then the game for the browser with its page in WEB_BUILD/site.
#   scripts/build-web.sh NATIVE_BUILD WEB_BUILD JOBS
set -eu
cd "$(dirname "$0")/.."
native=$1 web=$2 jobs=${3:-2}
# the whole site must stay a quick download
limit=2000000
prefix=$(bash scripts/build-web-deps.sh "$jobs" | tail -n1)
cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native" --target data -j"$jobs"
export NODE_PATH=/usr/share/nodejs
# CMake keeps what pkg-config found: libraries built anew (other versions, another recipe) need a
# fresh configure, or the game would still link the old ones
if [ "$(cat "$web/deps-prefix" 2>/dev/null)" != "$prefix" ]; then
  rm -f "$web/CMakeCache.txt"
  mkdir -p "$web"
  echo "$prefix" > "$web/deps-prefix"
fi
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" emcmake cmake -S . -B "$web" \
  -DCMAKE_BUILD_TYPE=Release -DGLUMP_WEB_DATA="$(realpath "$native/data")" >/dev/null
cmake --build "$web" -j"$jobs"
total=0
for f in "$web"/site/*; do
  total=$((total + $(stat -c %s "$f")))
done
echo "web: $web/site holds $(ls "$web/site" | tr '\n' ' ')($total bytes)"
if [ "$total" -gt "$limit" ]; then
  echo "web: the site is larger than $limit bytes" >&2
  exit 1
fi
