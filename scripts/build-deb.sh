#!/usr/bin/env bash
# Builds the Debian package glump4_<version>_<arch>.deb from a built tree:
#   build-deb.sh BUILD_DIR OUT_DIR
# It installs the tree into /usr of a staging folder, adds what Debian asks of a package (a
# stripped binary, a compressed manual page, the copyright and changelog files, md5sums) and
# takes the dependencies on the runtime libraries from dpkg-shlibdeps.
set -eu
build=$(cd "$1" && pwd)
out=$(cd "$2" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
control="$build/deb/control"
[ -f "$control" ] || { echo "no $control: configure the build first" >&2; exit 1; }
# the build's architecture: a cross build's package is for its target
arch=$(cat "$build/deb/architecture")
# dpkg-shlibdeps reads the libraries of the target architecture
export DEB_HOST_ARCH=$arch

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root="$stage/root"
mkdir -m 0755 "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >/dev/null

doc="$root/usr/share/doc/glump4"
install -d -m 0755 "$doc"
install -m 0644 "$top/dist/deb/copyright" "$doc/copyright"
gzip -9n -c "$top/dist/deb/changelog" >"$doc/changelog.Debian.gz"
gzip -9n "$root/usr/share/man/man6/glump4.6"
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/games/glump4"

# dpkg-shlibdeps reads the package list of a source tree; a minimal one is enough
mkdir -p "$stage/src/debian"
printf 'Source: glump4\n\nPackage: glump4\nArchitecture: any\n' >"$stage/src/debian/control"
depends=$(cd "$stage/src" && dpkg-shlibdeps -O -e"$root/usr/games/glump4" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }

version=$(sed -n 's/^Version: //p' "$control")
size=$(du -k -s "$root" | cut -f1)
install -d -m 0755 "$root/DEBIAN"
{
  sed -n '/^Package:/,/^Maintainer:/p' "$control"
  printf 'Architecture: %s\nInstalled-Size: %s\nDepends: %s\n' "$arch" "$size" "$depends"
  sed -n '/^Description:/,$p' "$control"
} >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb="$out/glump4_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
