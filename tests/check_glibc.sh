#!/usr/bin/env bash
# The handheld firmwares bring their own C library, some as old as glibc 2.30, and a libstdc++
# of any age: a binary for them may need no GLIBC_ symbol version above the limit; a program
# must carry its libstdc++ inside, and a library that loads the firmware's may need nothing
# newer of it than GCC 5 gave (GLIBCXX_3.4.21, CXXABI_1.3.9), older than any glibc 2.30 system.
#   check_glibc.sh LIMIT BINARY...   (LIMIT like 2.30)
set -u
limit=$1
shift
status=0
# the versions of one kind (GLIBCXX_) that $symbols needs above a limit
above() {
  local v
  for v in $(grep -o "$1[0-9][0-9.]*" <<<"$symbols" | sed "s/^$1//" | sort -uV); do
    [ "$(printf '%s\n%s\n' "$v" "$2" | sort -V | tail -n 1)" = "$2" ] || echo "$1$v"
  done
}
for binary in "$@"; do
  symbols=$(readelf --dyn-syms -W "$binary") || { echo "FAIL: $binary cannot be read"; status=1; continue; }
  highest=$(grep -o 'GLIBC_[0-9][0-9.]*' <<<"$symbols" | sed 's/^GLIBC_//' | sort -uV | tail -n 1)
  if [ -z "$highest" ]; then
    echo "FAIL: $binary needs no GLIBC_ version at all: not a dynamic glibc binary?"
    status=1
  elif [ "$(printf '%s\n%s\n' "$highest" "$limit" | sort -V | tail -n 1)" != "$limit" ]; then
    echo "FAIL: $binary needs GLIBC_$highest, above $limit:"
    grep "GLIBC_$highest\b" <<<"$symbols" | awk '{print "  " $8}'
    status=1
  else
    echo "$binary: GLIBC_$highest at most"
  fi
  if ! readelf -d "$binary" | grep -q 'NEEDED.*libstdc++'; then
    continue
  elif readelf -l "$binary" | grep -q INTERP; then
    echo "FAIL: $binary loads libstdc++ instead of carrying it"
    status=1
  else
    newer=$(above GLIBCXX_ 3.4.21; above CXXABI_ 1.3.9)
    if [ -n "$newer" ]; then
      echo "FAIL: $binary needs a libstdc++ newer than GCC 5's:" $newer
      status=1
    fi
  fi
done
exit $status
