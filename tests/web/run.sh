#!/usr/bin/env bash
# make web-test: the browser build in Debian's headless chromium, driven through the DevTools
# protocol by puppeteer-core (from npm, kept in the cache; it never downloads a browser), checked
# against the desktop build.
#   tests/web/run.sh NATIVE_BUILD WEB_BUILD
set -eu
cd "$(dirname "$0")/../.."
native=$(realpath "$1")
web=$(realpath "$2")
here=tests/web
cache=${GLUMP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glump4-web}
modules="$cache/node-$(cat "$here/package.json" "$here/package-lock.json" | sha1sum | cut -c1-12)"
if [ ! -f "$modules/done" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --ignore-scripts)
  touch "$modules/done"
fi
# every function that can be on the stack at a wait must be on ASYNCIFY's list (cmake/web.cmake)
NODE_PATH=/usr/share/nodejs python3 scripts/web-waits.py "$web" >/dev/null
exec node "$here/web-test.mjs" "$native" "$web" "$modules"
