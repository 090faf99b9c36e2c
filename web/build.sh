#!/usr/bin/env bash
# `make web`: the dependencies (cached, see web/build-deps.sh), then the game with
# emscripten from the same CMakeLists.txt as the desktop build, into BUILD_DIR/site/.
#   usage: web/build.sh BUILD_DIR JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
jobs=${2:-$(nproc)}
# Debian's emscripten runs its JavaScript steps on node with the modules Debian installs;
# its cache of system libraries is the package's own, prebuilt (EM_CACHE must not move it).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
unset EM_CACHE
prefix=$(bash web/build-deps.sh "$jobs")
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/web/toolchain.cmake" -DMF_WEB_PREFIX="$prefix" \
  -DMF_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" > /dev/null
cmake --build "$build" -j "$jobs" --target marblefall_site
