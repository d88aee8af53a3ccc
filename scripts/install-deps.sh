#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and test, and nothing when all are there.
set -eu
# clang and its runtime libraries (sanitizers, libFuzzer) for make check-sanitize and make fuzz
packages="g++ make cmake pkg-config libsdl1.2-dev libsdl-mixer1.2-dev libmodplug-dev zlib1g-dev libgtest-dev
  clang libclang-rt-dev"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y $missing
