#!/usr/bin/env bash
# Builds the libraries of the web build for emscripten: SDL2, SDL2_mixer (WAV only), libmodplug
# and zlib, from Debian's own source packages. Debian's emscripten cannot build its ports (its
# library cache is read-only and offline), so they come from the archive the rest of the machine
# trusts. The result is kept outside the checkout, in one folder per set of versions and recipe,
# and a second run with the same ones reuses it at once:
#   scripts/build-web-deps.sh [JOBS]     prints the folder (prefix) on its last line
# GLUMP_WEB_CACHE moves the cache (default ~/.cache/glump4-web). Nothing in /etc/apt changes: the
# source lists and apt's state live in the cache.
set -eu
jobs=${1:-2}
# raise it whenever the build below changes what lands in the cache
recipe=2
root=${GLUMP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glump4-web}
suite=bookworm
mkdir -p "$root"
exec 9>"$root/lock"
flock 9

# emcc's optimiser imports acorn from Debian's node modules; Node.js 18 and later has a fetch,
# which emscripten 3.1.6 then uses to load the .wasm of a configure check and fails on a path
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch
export EM_CACHE_QUIET=1

# the mirror the machine's own lists use for the suite (one-line and deb822 formats)
findMirror() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v s="$suite" '$1 == "deb" { i = 2; if ($2 ~ /^\[/) while ($i !~ /\]$/) i++;
      if ($2 ~ /^\[/) i++; if ($(i + 1) == s) { print $i; exit } }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v s="$suite" 'BEGIN { RS = "" } {
      uri = ""; ok = 0; deb = 0
      n = split($0, l, "\n")
      for (j = 1; j <= n; j++) {
        if (l[j] ~ /^URIs:/) { split(l[j], w, " "); uri = w[2] }
        if (l[j] ~ /^Suites:/) { m = split(l[j], w, " "); for (k = 2; k <= m; k++) if (w[k] == s) ok = 1 }
        if (l[j] ~ /^Types:/ && l[j] ~ /deb( |$)/) deb = 1
        if (l[j] ~ /^Enabled: *no/) ok = 0
      }
      if (ok && deb && uri != "") { print uri; exit } }' "$f"
  done
}

apt="$root/apt"
aptOpts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/none"
  -o "Dir::State=$apt/state" -o "Dir::State::status=/var/lib/dpkg/status"
  -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
if [ ! -s "$apt/sources.list" ]; then
  mirror=$(findMirror | head -n1)
  [ -n "$mirror" ] || { echo "build-web-deps: no $suite mirror in /etc/apt/sources.list(.d)" >&2; exit 1; }
  mkdir -p "$apt/none" "$apt/state/lists/partial" "$apt/cache/archives/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    > "$apt/sources.list.new"
  mv "$apt/sources.list.new" "$apt/sources.list"
fi
sources="libsdl2 libsdl2-mixer libmodplug zlib"
versionOf() {
  apt-cache "${aptOpts[@]}" showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }'
}
[ -n "$(versionOf zlib)" ] || apt-get "${aptOpts[@]}" -q update >&2
key="emcc$(emcc -dumpversion)"
for p in $sources; do
  v=$(versionOf "$p")
  [ -n "$v" ] || { echo "build-web-deps: no source package $p in $suite" >&2; exit 1; }
  v=${v#*:}
  key="$key-${p}_${v//[~+]/.}"
done
key="$key-r$recipe"
prefix="$root/$key"
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi

# built in place (the libraries' own files name their folder), counted done only at the end
work="$root/work"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
apt-get "${aptOpts[@]}" -q source $sources >&2
p="$prefix"
flags="-O2"

echo "== zlib" >&2
(cd zlib-*/ && CFLAGS="$flags" emconfigure ./configure --static --prefix="$p" >&2 \
  && emmake make -j"$jobs" libz.a >&2 && emmake make install >&2)

# its autotools are too old to know wasm32, and it is one folder of sources: compiled as its
# Makefile.am lists them, with what its configure finds on any libc
echo "== libmodplug" >&2
(cd libmodplug-*/src && ls *.cpp | xargs -P "$jobs" -I{} em++ $flags -DMODPLUG_BUILD=1 \
  -DHAVE_INTTYPES_H -DHAVE_STDINT_H -DHAVE_SETENV -DHAVE_SINF -Ilibmodplug -c {} \
  && emar rcs libmodplug.a *.o \
  && mkdir -p "$p/lib/pkgconfig" "$p/include/libmodplug" \
  && cp libmodplug.a "$p/lib/" \
  && cp libmodplug/stdafx.h libmodplug/sndfile.h libmodplug/it_defs.h modplug.h "$p/include/libmodplug/" \
  && printf '%s\n' "prefix=$p" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
    'Name: libmodplug' 'Description: The ModPlug mod file playing library.' \
    "Version: $(versionOf libmodplug | sed 's/^[0-9]*://; s/-[^-]*$//')" \
    'Libs: -L${libdir} -lmodplug' 'Cflags: -I${includedir}' > "$p/lib/pkgconfig/libmodplug.pc") >&2

echo "== SDL2" >&2
emcmake cmake -S libsdl2-2.*/ -B sdl2-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$p" \
  -DCMAKE_C_FLAGS="$flags" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >&2
cmake --build sdl2-build -j"$jobs" >&2
cmake --install sdl2-build >&2

# WAV only: the tunes go through libmodplug, the effects are WAV
echo "== SDL2_mixer" >&2
emcmake cmake -S libsdl2-mixer-2.*/ -B mixer-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$p" \
  -DCMAKE_C_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF -DSDL2_DIR="$p/lib/cmake/SDL2" \
  -DCMAKE_FIND_ROOT_PATH="$p" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_WAVE=ON >&2
cmake --build mixer-build -j"$jobs" >&2
cmake --install mixer-build >&2
# its CMake build writes no pkg-config file for a static library; the archive is named whole,
# as emcc takes -lSDL2_mixer for its own (offline unusable) port
cat > "$p/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=$p
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_mixer
Description: mixer library for Simple DirectMedia Layer
Version: $(versionOf libsdl2-mixer | sed 's/^[0-9]*://; s/[+-].*$//')
Requires: sdl2
Libs: \${libdir}/libSDL2_mixer.a
Cflags: -I\${includedir}/SDL2
PC
# the cache may be moved (GLUMP_WEB_CACHE, a copied home): each file finds its prefix from itself
sed -i 's|^prefix=.*|prefix=${pcfiledir}/../..|' "$p"/lib/pkgconfig/*.pc

cd "$root"
rm -rf "$work"
touch "$prefix/done"
echo "$prefix"
