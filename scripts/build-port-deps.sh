#!/usr/bin/env bash
# Builds the SDL2_mixer the handheld port brings along, WAV only, into the port's sysroot
# (scripts/make-sysroot.sh port ARCH), below /opt/glump4. The game plays its tunes through
# libmodplug and only its effects through SDL2_mixer, while Debian's library loads FLAC, Vorbis,
# Opus, mpg123 and FluidSynth, which a firmware may lack. The source is Debian 12's (Debian 11's
# is gone from the mirror), compiled against Debian 11's SDL2 and C library so that it runs where
# the game runs.
#   scripts/build-port-deps.sh ARCH     ARCH arm64 or armhf; prints the sysroot
# The result stays until the sysroot is made anew; a second run reuses it at once.
set -eu
arch=${1:?arm64 or armhf}
here=$(cd "$(dirname "$0")" && pwd)
# raise it whenever the build below changes what lands in the sysroot
recipe=1
case $arch in
  arm64) triplet=aarch64-linux-gnu ;;
  armhf) triplet=arm-linux-gnueabihf ;;
  *) echo "build-port-deps.sh: unknown architecture $arch (arm64 or armhf)" >&2; exit 2 ;;
esac
sysroot=$(bash "$here/make-sysroot.sh" port "$arch")
prefix=$sysroot/opt/glump4
if [ -e "$prefix/.complete-r$recipe" ]; then
  echo "$sysroot"
  exit 0
fi
cache=${XDG_CACHE_HOME:-$HOME/.cache}/glump4-port
mirror=${GLUMP_DEBIAN_MIRROR:-http://deb.debian.org/debian}
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9

# the source comes through apt with lists of its own in the cache; /etc/apt stays as it is
apt=$cache/apt
aptOpts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/none"
  -o "Dir::State=$apt/state" -o "Dir::State::status=/var/lib/dpkg/status"
  -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
mkdir -p "$apt/none" "$apt/state/lists/partial" "$apt/cache/archives/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" \
  > "$apt/sources.list"
work=$cache/work-$arch
rm -rf "$work"
mkdir -p "$work"
cd "$work"
apt-get "${aptOpts[@]}" -q update >&2
apt-get "${aptOpts[@]}" -q source libsdl2-mixer >&2
src=$(echo "$work"/libsdl2-mixer-2.*/)
version=$(sed -n 's/^set(MAJOR_VERSION \([0-9]*\))/\1/p; s/^set(MINOR_VERSION \([0-9]*\))/\1/p;
  s/^set(MICRO_VERSION \([0-9]*\))/\1/p' "$src/CMakeLists.txt" | paste -sd.)
IFS=. read -r major minor micro <<<"$version"

# the library's own list of sources; every codec but WAV compiles to nothing without its MUSIC_
# definition, and SDL2 is Debian 11's, through the sysroot
cc=(clang --target="$triplet" --sysroot="$sysroot")
sdl=$(PKG_CONFIG_LIBDIR="$sysroot/usr/lib/$triplet/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$sysroot" \
  pkg-config --cflags sdl2)
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/SDL2" "$prefix/share/licenses"
"${cc[@]}" -O2 -fPIC -shared -fvisibility=hidden -DMUSIC_WAV -DBUILD_SDL \
  -DSDL_BUILD_MAJOR_VERSION="$major" -DSDL_BUILD_MINOR_VERSION="$minor" \
  -DSDL_BUILD_MICRO_VERSION="$micro" -I"$src/include" -I"$src/src" -I"$src/src/codecs" $sdl \
  "$src"/src/*.c "$src"/src/codecs/*.c -lSDL2 -Wl,--no-undefined -Wl,-soname,libSDL2_mixer-2.0.so.0 \
  -o "$prefix/lib/libSDL2_mixer-2.0.so.0"
ln -sfn libSDL2_mixer-2.0.so.0 "$prefix/lib/libSDL2_mixer.so"
cp "$src/include/SDL_mixer.h" "$prefix/include/SDL2/"
cp "$src/LICENSE.txt" "$prefix/share/licenses/SDL2_mixer.txt"
# read through PKG_CONFIG_SYSROOT_DIR, which puts the sysroot in front of these paths
cat > "$prefix/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=/opt/glump4
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_mixer
Description: mixer library for Simple DirectMedia Layer, WAV only
Version: $version
Requires: sdl2
Libs: -L\${libdir} -lSDL2_mixer
Cflags: -I\${includedir}/SDL2
PC
cd "$cache"
rm -rf "$work"
touch "$prefix/.complete-r$recipe"
echo "$sysroot"
