#!/usr/bin/env bash
# The handheld firmwares bring their own C library, some as old as glibc 2.30, and a libstdc++
# of any age: a binary for them may need no GLIBC_ symbol version above the limit and must carry
# its libstdc++ inside.
#   check_glibc.sh LIMIT BINARY...   (LIMIT like 2.30)
set -u
limit=$1
shift
status=0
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
  if readelf -d "$binary" | grep -q 'NEEDED.*libstdc++'; then
    echo "FAIL: $binary loads libstdc++ instead of carrying it"
    status=1
  fi
done
exit $status
