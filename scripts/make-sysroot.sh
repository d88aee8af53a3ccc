#!/usr/bin/env bash
# Builds a private sysroot: the libraries and headers of one Debian release for one architecture,
# unpacked (no maintainer script runs, nothing is installed on this machine) into a cache folder
# outside the checkout, so a cross build can link against an older or foreign system while the
# host's own packages stay as they are.
#   scripts/make-sysroot.sh port ARCH      bullseye (glibc 2.31), ARCH arm64 or armhf: the handheld
#                                          port's libraries, ~/.cache/glump4-port/bullseye-ARCH-rN
#   scripts/make-sysroot.sh native ARCH    bookworm, the SDL 1.2 game and its tests for an
#                                          architecture dpkg cannot take as multiarch (s390x),
#                                          ~/.cache/glump4-cross/sysroot-ARCH
# Prints the folder. A finished sysroot (its .complete mark) is kept; delete it to build it anew.
set -eu
kind=${1:?port or native}
arch=${2:?arm64, armhf or s390x}
mirror=${GLUMP_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${XDG_CACHE_HOME:-$HOME/.cache}
case $kind in
  port)
    suite=bullseye
    # the recipe is raised whenever the packages change, so an older sysroot is never taken;
    # no libsdl2-mixer-dev: its codec libraries are what a firmware may lack, so the port brings
    # an SDL2_mixer of its own (scripts/build-port-deps.sh)
    dir=$cache/glump4-port/bullseye-$arch-r3
    packages="libc6-dev,libstdc++-10-dev,libgcc-10-dev,libsdl2-dev,libmodplug-dev,zlib1g-dev,libgtest-dev,libgmock-dev" ;;
  native)
    suite=bookworm
    dir=$cache/glump4-cross/sysroot-$arch
    packages="libc6-dev,libstdc++-12-dev,libgcc-12-dev,libsdl1.2-dev,libsdl-mixer1.2-dev,libmodplug-dev,zlib1g-dev,libgtest-dev" ;;
  *) echo "make-sysroot.sh: unknown kind $kind (port or native)" >&2; exit 2 ;;
esac
if [ -e "$dir/.complete" ]; then
  echo "$dir"
  exit 0
fi
command -v mmdebstrap >/dev/null || bash "$(dirname "$0")/install-deps.sh" cross >&2
rm -rf "$dir.part"
mkdir -p "$(dirname "$dir")"
# the extract variant resolves the dependencies with apt and only unpacks them: no emulator runs
mmdebstrap --quiet --variant=extract --architectures="$arch" --include="$packages" \
  "$suite" "$dir.part" "$mirror" >&2
# a sysroot is read from outside: absolute links would point into this machine's own /usr
find "$dir.part" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$dir.part$target")" "$link"
done
touch "$dir.part/.complete"
rm -rf "$dir"
mv "$dir.part" "$dir"
echo "$dir"
