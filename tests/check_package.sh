#!/usr/bin/env bash
# Builds the Debian package from the built tree and checks it as a distribution would: lintian
# finds no error, the dependencies are the runtime libraries (never a -dev package), and the
# package holds the game, its archives, the menu files, the manual page and the copyright.
#   check_package.sh BUILD_DIR SOURCE_DIR [SDL_PACKAGES]
# SDL_PACKAGES: the runtime packages of the build's backend (SDL 1.2's when not given)
set -u
build=$1 src=$2 sdl=${3:-libsdl1.2debian libsdl-mixer1.2}
for tool in lintian dpkg-shlibdeps dpkg-deb; do
  command -v $tool >/dev/null || { echo "$tool is missing: bash scripts/install-deps.sh test"; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
deb=$(bash "$src/scripts/build-deb.sh" "$build" "$out") || { echo "the package was not built"; exit 1; }
status=0
fail() { echo "FAIL: $*"; status=1; }

case $(basename "$deb") in
  glump4_1.05-1_"$(dpkg --print-architecture)".deb) ;;
  *) fail "the package is named $(basename "$deb")" ;;
esac

depends=$(dpkg-deb -f "$deb" Depends)
for library in $sdl libmodplug1 zlib1g libc6; do
  [[ ", $depends," == *", $library "* ]] || fail "no dependency on $library: $depends"
done
[[ $depends != *-dev* ]] || fail "a dependency on a development package: $depends"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/games/glump4 ./usr/share/games/glump4/data/gfx.qpk \
  ./usr/share/applications/io.github.wobblemole.glump4.desktop \
  ./usr/share/metainfo/io.github.wobblemole.glump4.metainfo.xml \
  ./usr/share/icons/hicolor/256x256/apps/io.github.wobblemole.glump4.png \
  ./usr/share/man/man6/glump4.6.gz ./usr/share/doc/glump4/copyright \
  ./usr/share/doc/glump4/changelog.Debian.gz; do
  grep -qxF "$file" <<<"$contents" || fail "$file is not in the package"
done

# warnings are shown; an error, or lintian failing to run, fails the check
lintian --tag-display-limit 0 "$deb" >"$out/lintian.txt" 2>&1
verdict=$?
cat "$out/lintian.txt"
[ $verdict -eq 0 ] && ! grep -q '^E:' "$out/lintian.txt" || fail "lintian reports errors"

[ $status -eq 0 ] && echo "package $(basename "$deb") checked"
exit $status
