#!/usr/bin/env bash
# Builds the web build's libraries (SDL2, FreeType, HarfBuzz, FriBidi, pugixml) with
# emscripten from Debian's own source packages, once per machine, into a cache outside
# the clone. Prints nothing but progress; the prefix is $QV_WEB_DEPS (default below).
set -euo pipefail

PREFIX_ROOT=${QV_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane-web}
# Bump when the recipe below changes: a new folder is built beside the old one.
RECIPE=2
PREFIX="$PREFIX_ROOT/r$RECIPE"
STAMP="$PREFIX/.complete"
if [ -f "$STAMP" ]; then
  echo "web-deps: present in $PREFIX"
  exit 0
fi
command -v emcmake >/dev/null || { echo "web-deps: emscripten is missing (scripts/setup.sh installs it)" >&2; exit 1; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=${QV_WEB_JOBS:-$(nproc)}

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# A deb-src twin of each of the machine's own Debian entries, so `apt-get source` works.
add_deb_src() {
  local twin=/etc/apt/sources.list.d/quorvane-deb-src.sources
  [ -f "$twin" ] && return 0
  local tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Keep only stanzas of type deb whose URIs carry Debian's own archive layout.
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb/ && /\/debian/ {
           gsub(/(^|\n)#[^\n]*/, ""); sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
    [ -s "$tmp.list" ] && $SUDO cp "$tmp.list" /etc/apt/sources.list.d/quorvane-deb-src.list
  fi
  if [ -s "$tmp" ]; then $SUDO cp "$tmp" "$twin"; else $SUDO touch "$twin"; fi
  rm -f "$tmp" "$tmp.list"
  $SUDO apt-get update -qq
}

SRC="$PREFIX_ROOT/src"
BUILD="$PREFIX_ROOT/build-r$RECIPE"
mkdir -p "$SRC" "$BUILD" "$PREFIX"

fetch() {  # fetch SOURCE_PACKAGE -> prints the unpacked directory
  local pkg=$1
  local dir
  dir=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -1)
  if [ -z "$dir" ]; then
    add_deb_src
    (cd "$SRC" && apt-get source -qq "$pkg" >&2)
    dir=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -1)
  fi
  [ -n "$dir" ] || { echo "web-deps: no source for $pkg" >&2; exit 1; }
  echo "$dir"
}

FLAGS="-O2 -pthread"
cmake_dep() {  # cmake_dep NAME SRC_DIR [cmake args...]
  local name=$1 src=$2
  shift 2
  echo "web-deps: building $name"
  emcmake cmake -S "$src" -B "$BUILD/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DBUILD_SHARED_LIBS=OFF "$@" >"$BUILD/$name.log" 2>&1 ||
    { tail -30 "$BUILD/$name.log" >&2; exit 1; }
  cmake --build "$BUILD/$name" -j"$JOBS" >>"$BUILD/$name.log" 2>&1 || { tail -30 "$BUILD/$name.log" >&2; exit 1; }
  cmake --install "$BUILD/$name" >>"$BUILD/$name.log" 2>&1
}

# SDL's audio reads the browser's sample rate on the calling thread, where the game's
# worker has no audio context: it is asked on the main thread, as SDL's other calls are.
SDL_SRC=$(fetch libsdl2)
sed -i 's/\(freq = \)EM_ASM_INT_V(/\1MAIN_THREAD_EM_ASM_INT(/' \
  "$SDL_SRC/src/audio/emscripten/SDL_emscriptenaudio.c"
cmake_dep sdl2 "$SDL_SRC" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=ON -DSDL_PTHREADS=ON
cmake_dep freetype "$(fetch freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_dep harfbuzz "$(fetch harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF
cmake_dep pugixml "$(fetch pugixml)" -DPUGIXML_BUILD_TESTS=OFF

# FriBidi: its release tarball has a configure script and the generated tables.
build_fribidi() {
  local src out
  src=$(fetch fribidi)
  out="$BUILD/fribidi"
  echo "web-deps: building fribidi"
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && CFLAGS="$FLAGS" emconfigure "$src/configure" --build=x86_64-pc-linux-gnu --host=i686-pc-linux-gnu \
     --prefix="$PREFIX" --disable-shared --enable-static --disable-docs >"$out/log" 2>&1 &&
   emmake make -C lib -j"$JOBS" install >>"$out/log" 2>&1) || { tail -30 "$out/log" >&2; exit 1; }
}
build_fribidi

# Header-only pieces from Debian's own -dev packages: nlohmann-json and stb.
mkdir -p "$PREFIX/include"
cp -r /usr/include/nlohmann "$PREFIX/include/"
cp -r /usr/include/stb "$PREFIX/include/"
touch "$STAMP"
echo "web-deps: ready in $PREFIX"
