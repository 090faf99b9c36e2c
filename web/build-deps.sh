#!/usr/bin/env bash
# Builds SDL2, Bullet and SQLite for the browser build from Debian's own source packages
# (`apt-get source`; emscripten's ports would download from the internet) into a prefix:
#   include/  lib/lib*.a  lib/cmake/<Package>/  (CMake packages for the emscripten build)
# The prefix is cached outside the clone, under a key made of the source versions, the
# emscripten version and this script, so later builds (and CI on the same machine) reuse it.
# Prints the prefix path on stdout; progress goes to stderr.
#   usage: web/build-deps.sh [JOBS]
set -euo pipefail
jobs=${1:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)

version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo none; }
emver=$(version emscripten)
key="sdl2-$(version libsdl2-dev)_bullet-$(version libbullet-dev)_sqlite-$(version libsqlite3-dev)_emscripten-${emver}_$(cat "$0" "$here"/cmake/*/* | sha256sum | cut -c1-12)"
key=${key//[^A-Za-z0-9._-]/_}
cache_root=${MF_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marblefall-web-deps}
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

start=$(date +%s)
work=$(mktemp -d "${TMPDIR:-/tmp}/marblefall-web-deps-XXXXXX")
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
mkdir -p "$stage/include" "$stage/lib/cmake" "$work/src" "$work/obj"

echo "web deps: fetching the Debian sources of libsdl2, bullet and sqlite3" >&2
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
(cd "$work/src" && apt-get source -qq "${sandbox[@]}" libsdl2 bullet sqlite3 > "$work/apt-source.log" 2>&1) || {
  cat "$work/apt-source.log" >&2
  echo "web deps: apt-get source failed (is the deb-src entry there? run scripts/install-web-deps.sh)" >&2
  exit 1
}
sdl=$(echo "$work"/src/libsdl2-*/)
bullet=$(echo "$work"/src/bullet-*/)
sqlite=$(echo "$work"/src/sqlite3-*/)

# Compiles each source file given on stdin (one a line) into $work/obj/$1/, in parallel.
compile() {
  local group=$1 compiler=$2
  shift 2
  mkdir -p "$work/obj/$group"
  local n=0
  while read -r f; do
    n=$((n + 1))
    echo "$f $work/obj/$group/$n.o"
  done | xargs -P "$jobs" -L 1 bash -c 'n=$#; exec "$0" "${@:1:n-2}" -c "${@:n-1:1}" -o "${@:n:1}"' "$compiler" "$@" 2> "$work/$group.log" || {
    cat "$work/$group.log" >&2
    echo "web deps: compiling $group failed" >&2
    exit 1
  }
}
archive() { emar rcs "$stage/lib/lib$1.a" "$work/obj/$1"/*.o; }

echo "web deps: SDL2" >&2
# SDL's own config header picks the Emscripten settings; every driver file outside them is
# guarded, so the folders below are the core plus the Emscripten, dummy and generic back ends.
(cd "$sdl" && ls src/*.c src/{atomic,audio,cpuinfo,dynapi,events,file,haptic,joystick,libm,locale,misc,power,render,sensor,stdlib,thread,timer,video}/*.c \
    src/audio/{disk,dummy,emscripten}/*.c src/filesystem/emscripten/*.c src/haptic/dummy/*.c \
    src/joystick/{emscripten,virtual}/*.c src/loadso/dlopen/*.c src/locale/emscripten/*.c src/misc/emscripten/*.c \
    src/power/emscripten/*.c src/render/{software,opengles2}/*.c src/sensor/dummy/*.c src/thread/generic/*.c \
    src/timer/unix/*.c src/video/{emscripten,yuv2rgb}/*.c | sed "s|^|$sdl|") |
  compile SDL2 emcc -O2 -I"$sdl/include" -Wno-everything
archive SDL2
mkdir -p "$stage/include/SDL2"
cp "$sdl"/include/*.h "$stage/include/SDL2/"

echo "web deps: Bullet" >&2
for part in LinearMath BulletCollision BulletDynamics; do
  echo "$bullet/src/bt${part}All.cpp" | compile "$part" em++ -O2 -I"$bullet/src" -Wno-everything
done
# The game does not use soft bodies, but CMake's FindBullet asks for that library too.
(ls "$bullet"/src/BulletSoftBody/*.cpp) | compile BulletSoftBody em++ -O2 -I"$bullet/src" -Wno-everything
for part in LinearMath BulletCollision BulletDynamics BulletSoftBody; do archive "$part"; done
(cd "$bullet/src" && find . -name '*.h' -exec install -D -m 644 {} "$stage/include/bullet/{}" \;)

echo "web deps: SQLite" >&2
# The Debian source is SQLite's full tree: its amalgamation is generated first (tcl).
mkdir -p "$work/sqlite-build"
(cd "$work/sqlite-build" && "$sqlite/configure" --disable-tcl --disable-readline > "$work/sqlite-configure.log" 2>&1 &&
   make sqlite3.c > "$work/sqlite-make.log" 2>&1) || {
  tail -20 "$work"/sqlite-*.log >&2
  echo "web deps: generating the SQLite amalgamation failed" >&2
  exit 1
}
# One thread, no extensions; no WAL (it needs shared memory the browser does not have).
echo "$work/sqlite-build/sqlite3.c" | compile sqlite3 emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 -Wno-everything
archive sqlite3
install -m 644 "$work/sqlite-build/sqlite3.h" "$sqlite/src/sqlite3ext.h" "$stage/include/"

# Header-only libraries the game uses, copied so the emscripten build sees no host headers.
cp -r /usr/include/glm /usr/include/nlohmann "$stage/include/"
cp -r "$here/cmake/." "$stage/lib/cmake/"

mkdir -p "$cache_root"
rm -rf "$prefix"
mv "$stage" "$prefix"
touch "$prefix/.complete"
echo "web deps: built in $(( $(date +%s) - start )) s into $prefix" >&2
echo "$prefix"
