#!/usr/bin/env bash
# Installs the Debian packages Marblefall builds and tests with; only the missing ones.
# Safe to run again: it does nothing when everything is present. Works as root or through sudo.
# clang, its runtime libraries (libFuzzer, sanitizers) and llvm (llvm-symbolizer, for
# readable sanitizer reports) serve `make fuzz` and `make sanitize`.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgles-dev libegl-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  fonts-dejavu-core
  xvfb xauth xdotool
  clang libclang-rt-14-dev llvm
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
