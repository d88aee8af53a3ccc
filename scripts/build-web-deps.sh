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
recipe=3
root=${GLUMP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glump4-web}
suite=bookworm
mkdir -p "$root"
exec 9>"$root/lock"
flock 9

# emcc's JavaScript tools import acorn from Debian's node modules
export NODE_PATH=/usr/share/nodejs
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
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include/SDL2" "$prefix/include/libmodplug"
cd "$work"
apt-get "${aptOpts[@]}" -q source $sources >&2
p="$prefix"
# small over fast: the page's download is the limit, and the game's frame leaves time to spare
flags="-Os"

# Every library is compiled from a list of its sources, without its configure or CMake run: on
# emscripten each of their hundreds of checks is a compiler start, minutes in all. What the
# checks would find is known: SDL2 has its own configuration for emscripten, and the others
# need a standard C library only. Each list is in the order of its folder.
compile() { # compile ARCHIVE FLAGS... -- SOURCES...: the objects in parallel, then the archive
  local archive=$1 objects=() i
  shift
  local args=()
  while [ "$1" != -- ]; do args+=("$1"); shift; done
  shift
  mkdir -p "$work/obj/$archive"
  for i in "$@"; do objects+=("$work/obj/$archive/$(echo "$i" | tr / _).o"); done
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c 'out=$1; shift
    case $0 in *.cpp) cc=em++ ;; *) cc=emcc ;; esac
    $cc "$@" -c "$0" -o "$out/$(echo "$0" | tr / _).o"' {} "$work/obj/$archive" $flags -w "${args[@]}" \
    || { echo "build-web-deps: a source of $archive did not compile" >&2; return 1; }
  emar rcs "$p/lib/$archive" "${objects[@]}"
}
pcFile() { # pcFile NAME DESCRIPTION VERSION LIBS [REQUIRES]
  printf '%s\n' "prefix=$p" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' "Name: $1" \
    "Description: $2" "Version: $3" "Requires: ${5:-}" "Libs: $4" 'Cflags: -I${includedir} -I${includedir}/SDL2' \
    > "$p/lib/pkgconfig/$1.pc"
}
upstreamVersion() { versionOf "$1" | sed 's/^[0-9]*://; s/[+-].*$//'; }

echo "== zlib" >&2
(cd zlib-*/ && compile libz.a -- adler32.c compress.c crc32.c deflate.c infback.c \
  inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c && cp zlib.h zconf.h "$p/include/")
pcFile zlib 'zlib compression library' "$(upstreamVersion zlib)" '${libdir}/libz.a'

# its loaders of MOD, S3M, XM and IT only: the game's tunes are MODs, and every other format's
# loader would be tried on them first
echo "== libmodplug" >&2
(cd libmodplug-*/src && compile libmodplug.a -DMODPLUG_BUILD=1 -DMODPLUG_BASIC_SUPPORT \
  -DHAVE_INTTYPES_H -DHAVE_STDINT_H -DHAVE_SETENV -DHAVE_SINF -Ilibmodplug -- fastmix.cpp \
  load_it.cpp load_mod.cpp load_s3m.cpp load_wav.cpp load_xm.cpp mmcmp.cpp modplug.cpp snd_dsp.cpp \
  snd_flt.cpp snd_fx.cpp sndfile.cpp sndmix.cpp \
  && cp libmodplug/stdafx.h libmodplug/sndfile.h libmodplug/it_defs.h modplug.h "$p/include/libmodplug/")
pcFile libmodplug 'The ModPlug mod file playing library.' "$(versionOf libmodplug | sed 's/^[0-9]*://; s/-[^-]*$//')" \
  '${libdir}/libmodplug.a'

# SDL2 as its emscripten configuration (SDL_config_emscripten.h) has it: video with the WebGL and
# the software renderers, events, joysticks and game controllers, audio and timers. Without the
# blitters and YUV code the game never reaches: it hands the renderer 16- or 24-bit frames only,
# which the RGB565 and N-to-N blitters and a copy convert.
echo "== SDL2" >&2
(cd libsdl2-2.*/ && compile libSDL2.a -Iinclude -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 \
  -DSDL_HAVE_BLIT_A=0 -DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_YUV=0 -- \
  src/SDL.c src/SDL_assert.c src/SDL_dataqueue.c src/SDL_error.c src/SDL_guid.c src/SDL_hints.c \
  src/SDL_list.c src/SDL_log.c src/SDL_utils.c src/atomic/SDL_atomic.c src/atomic/SDL_spinlock.c \
  src/audio/SDL_audio.c src/audio/SDL_audiocvt.c src/audio/SDL_audiodev.c \
  src/audio/SDL_audiotypecvt.c src/audio/SDL_mixer.c src/audio/SDL_wave.c \
  src/audio/disk/SDL_diskaudio.c src/audio/dummy/SDL_dummyaudio.c \
  src/audio/emscripten/SDL_emscriptenaudio.c src/cpuinfo/SDL_cpuinfo.c \
  src/events/SDL_clipboardevents.c src/events/SDL_displayevents.c src/events/SDL_dropevents.c \
  src/events/SDL_events.c src/events/SDL_gesture.c src/events/SDL_keyboard.c \
  src/events/SDL_keysym_to_scancode.c src/events/SDL_mouse.c src/events/SDL_quit.c \
  src/events/SDL_scancode_tables.c src/events/SDL_touch.c src/events/SDL_windowevents.c \
  src/file/SDL_rwops.c src/filesystem/emscripten/SDL_sysfilesystem.c \
  src/joystick/SDL_gamecontroller.c src/joystick/SDL_joystick.c src/joystick/controller_type.c \
  src/joystick/emscripten/SDL_sysjoystick.c src/loadso/dlopen/SDL_sysloadso.c \
  src/power/SDL_power.c src/power/emscripten/SDL_syspower.c src/render/SDL_render.c \
  src/render/SDL_yuv_sw.c src/render/opengles2/SDL_render_gles2.c \
  src/render/opengles2/SDL_shaders_gles2.c src/render/software/SDL_blendfillrect.c \
  src/render/software/SDL_blendline.c src/render/software/SDL_blendpoint.c \
  src/render/software/SDL_drawline.c src/render/software/SDL_drawpoint.c \
  src/render/software/SDL_render_sw.c src/render/software/SDL_rotate.c \
  src/render/software/SDL_triangle.c src/sensor/SDL_sensor.c src/sensor/dummy/SDL_dummysensor.c \
  src/stdlib/SDL_crc16.c src/stdlib/SDL_crc32.c src/stdlib/SDL_getenv.c src/stdlib/SDL_iconv.c \
  src/stdlib/SDL_malloc.c src/stdlib/SDL_qsort.c src/stdlib/SDL_stdlib.c src/stdlib/SDL_string.c \
  src/stdlib/SDL_strtokr.c src/thread/SDL_thread.c src/thread/generic/SDL_syscond.c \
  src/thread/generic/SDL_sysmutex.c src/thread/generic/SDL_syssem.c \
  src/thread/generic/SDL_systhread.c src/thread/generic/SDL_systls.c src/timer/SDL_timer.c \
  src/timer/unix/SDL_systimer.c src/video/SDL_RLEaccel.c src/video/SDL_blit.c \
  src/video/SDL_blit_0.c src/video/SDL_blit_1.c src/video/SDL_blit_A.c src/video/SDL_blit_N.c \
  src/video/SDL_blit_auto.c src/video/SDL_blit_copy.c src/video/SDL_blit_slow.c \
  src/video/SDL_bmp.c src/video/SDL_clipboard.c src/video/SDL_egl.c src/video/SDL_fillrect.c \
  src/video/SDL_pixels.c src/video/SDL_rect.c src/video/SDL_shape.c src/video/SDL_stretch.c \
  src/video/SDL_surface.c src/video/SDL_video.c src/video/SDL_yuv.c \
  src/video/emscripten/SDL_emscriptenevents.c src/video/emscripten/SDL_emscriptenframebuffer.c \
  src/video/emscripten/SDL_emscriptenmouse.c src/video/emscripten/SDL_emscriptenopengles.c \
  src/video/emscripten/SDL_emscriptenvideo.c src/video/yuv2rgb/yuv_rgb.c \
  src/haptic/SDL_haptic.c src/locale/SDL_locale.c src/locale/emscripten/SDL_syslocale.c \
  src/misc/SDL_url.c src/misc/emscripten/SDL_sysurl.c \
  && cp include/*.h "$p/include/SDL2/")
pcFile sdl2 'Simple DirectMedia Layer' "$(upstreamVersion libsdl2)" '${libdir}/libSDL2.a'

# WAV only: the tunes go through libmodplug, the effects are WAV
echo "== SDL2_mixer" >&2
(cd libsdl2-mixer-2.*/ && compile libSDL2_mixer.a -Iinclude -Isrc -Isrc/codecs -I"$p/include/SDL2" \
  -DMUSIC_WAV -- src/effect_position.c src/effect_stereoreverse.c src/effects_internal.c \
  src/mixer.c src/music.c src/utils.c src/codecs/load_aiff.c src/codecs/load_voc.c \
  src/codecs/mp3utils.c src/codecs/music_wav.c && cp include/SDL_mixer.h "$p/include/SDL2/")
# the archive is named whole: emcc takes -lSDL2_mixer for its own (offline unusable) port
pcFile SDL2_mixer 'mixer library for Simple DirectMedia Layer' "$(upstreamVersion libsdl2-mixer)" \
  '${libdir}/libSDL2_mixer.a' sdl2
# the cache may be moved (GLUMP_WEB_CACHE, a copied home): each file finds its prefix from itself
sed -i 's|^prefix=.*|prefix=${pcfiledir}/../..|' "$p"/lib/pkgconfig/*.pc

cd "$root"
rm -rf "$work"
touch "$prefix/done"
echo "$prefix"
