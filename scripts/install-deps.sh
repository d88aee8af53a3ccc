#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, and with the groups named also those
# its tests or its packaging need; nothing when all are there.
#   scripts/install-deps.sh [test] [package] [sdl2] [cross] [cross-ARCH] [web] [port]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
packages="g++ make cmake pkg-config libsdl1.2-dev libsdl-mixer1.2-dev libmodplug-dev zlib1g-dev libgtest-dev"
missing=""
# "test" adds tmxrasterizer (tiled: renders the exported levels as the map editor shows them)
# and the checkers of the installed files and the package, and clang with its runtime libraries
# (sanitizers, libFuzzer) for make check-sanitize and make fuzz, and a virtual X screen with
# a screenshot tool and a window inspector for the handheld port's launcher test; "package" the
# packaging tools;
# "sdl2" the SDL2 libraries of the second backend (make ... BACKEND=sdl2)
extra=""
# "cross" (arm64 and armhf) and "cross-ARCH" add a cross compiler, the target's multiarch
# libraries and qemu-user with binfmt_misc, so the target's tests and tools run here; s390x
# (no multiarch: its libc's version need not match the host's) gets a private sysroot instead
cross_archs=""
# "web" adds Debian's emscripten and, for the browser test, chromium and Node.js
web=""
# "port" (the handheld port, make port) adds clang and the ARM binutils that build against a
# Debian 11 sysroot, mmdebstrap that makes it, dpkg-dev that unpacks a source package, zip, and
# for its checks unzip, python3 and qemu
for group in "$@"; do
  case $group in
    test) extra="$extra tiled desktop-file-utils appstream lintian groff-base dpkg-dev clang libclang-rt-dev xvfb xdotool imagemagick" ;;
    package) extra="$extra dpkg-dev" ;;
    sdl2) extra="$extra libsdl2-dev libsdl2-mixer-dev" ;;
    cross) cross_archs="$cross_archs arm64 armhf" ;;
    cross-arm64|cross-armhf|cross-s390x) cross_archs="$cross_archs ${group#cross-}" ;;
    web) web="emscripten dpkg-dev chromium python3" ;;
    port) extra="$extra clang binutils-aarch64-linux-gnu binutils-arm-linux-gnueabihf mmdebstrap dpkg-dev
      zip unzip python3 qemu-user-static" ;;
    *) echo "unknown group $group (test, package, sdl2, web, port, cross or cross-ARCH with ARCH arm64, armhf, s390x)" >&2; exit 2 ;;
  esac
done
declare -A triplet=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf [s390x]=s390x-linux-gnu)
multiarch=""
for arch in $cross_archs; do
  extra="$extra qemu-user-static binfmt-support dpkg-dev mmdebstrap"
  # a private sysroot is compiled for by clang (see cmake/cross.cmake)
  if [ "$arch" = s390x ]; then
    extra="$extra clang binutils-${triplet[$arch]}"
    continue
  fi
  extra="$extra g++-${triplet[$arch]}"
  multiarch="$multiarch $arch"
  # the libraries themselves are multiarch; libsdl1.2-dev and libsdl-mixer1.2-dev are not (the
  # target's would remove the host's), so cross_dev below unpacks those privately
  extra="$extra libc6-dev:$arch libsdl1.2debian:$arch libsdl-mixer1.2:$arch libmodplug-dev:$arch"
  extra="$extra zlib1g-dev:$arch libgtest-dev:$arch"
done
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
cache=${XDG_CACHE_HOME:-$HOME/.cache}/glump4-cross

# The target's SDL 1.2 development files, unpacked into $cache/ARCH: headers, .pc files pointing
# there, and the link-time .so links pointing at the multiarch libraries installed above.
cross_dev() {
  local arch=$1 dir=$cache/$1 lib=usr/lib/${triplet[$1]} work
  [ -e "$dir/.complete" ] && return 0
  echo "Unpacking the SDL 1.2 development files for $arch into $dir"
  work=$(mktemp -d)
  # apt fetches as its own user where it can write
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$work"; fi
  (cd "$work" && apt-get download libsdl1.2-dev:"$arch" libsdl-mixer1.2-dev:"$arch" >/dev/null)
  rm -rf "$dir" && mkdir -p "$dir"
  for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$dir"; done
  rm -rf "$work"
  sed -i "s|^prefix=.*|prefix=$dir/usr|" "$dir/$lib"/pkgconfig/*.pc
  for link in "$dir/$lib"/*.so; do
    ln -sfn "/$lib/$(readlink "$link")" "$link"
  done
  touch "$dir/.complete"
}

# Foreign binaries started by the tests (the game, the tools) run through binfmt_misc; a
# container may come without it mounted or without qemu registered.
cross_binfmt() {
  local arch=$1 name
  case $arch in arm64) name=aarch64 ;; armhf) name=arm ;; *) name=$arch ;; esac
  [ -e /proc/sys/fs/binfmt_misc/register ] ||
    $sudo mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  [ -e /proc/sys/fs/binfmt_misc/qemu-$name ] ||
    $sudo /lib/systemd/systemd-binfmt /usr/lib/binfmt.d/qemu-$name.conf
  [ -e /proc/sys/fs/binfmt_misc/qemu-$name ] ||
    { echo "qemu-$name is not registered with binfmt_misc" >&2; exit 1; }
}

finish_cross() {
  for arch in $cross_archs; do
    cross_binfmt "$arch"
    if [ "$arch" = s390x ]; then
      bash "$here/make-sysroot.sh" native s390x >/dev/null
    else
      cross_dev "$arch"
    fi
  done
}

for arch in $multiarch; do
  dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
done
for p in $packages $extra; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# a Node.js of another origin (nodesource, nvm) brings its own npm and is kept
webMissing=""
for p in $web; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || webMissing="$webMissing $p"
done
if [ -n "$web" ]; then
  command -v node >/dev/null || webMissing="$webMissing nodejs"
  command -v npm >/dev/null || webMissing="$webMissing npm"
fi
if [ -n "$missing$webMissing" ]; then
  echo "Installing:$missing$webMissing"
  $sudo apt-get update
  # the lock timeout lets a second installer running at the same time finish first
  [ -z "$missing" ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y $missing
  # without the browser's and the compiler's recommends (desktop helpers, fonts, a second llvm)
  [ -z "$webMissing" ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends $webMissing
fi
finish_cross
