#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2 and its image and font
# libraries, freetype, libpng, zlib, libsodium, fmt, sigc++) for WebAssembly
# from Debian's source packages, with only the parts the game uses.
#
# The result is a prefix (include/, lib/) in a cache folder keyed by the source
# versions, the emscripten version and this script, reused while present:
#   ${KELVORA_WEB_DEPS:-$HOME/.cache/kelvora/web-deps}/<key>/
# Prints the prefix on its last line. Needs scripts/setup-web.sh first.
set -euo pipefail

ROOT=${KELVORA_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvora/web-deps}
JOBS=${JOBS:-$(nproc)}
SCRIPT="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

SOURCES=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsodium fmtlib libsigc++-3.0)
# Where a source package is not served for this suite, the next suite's is used
# (only its sources; no binary package changes).
NEXT_SUITE=trixie

log() { echo "web-deps: $*" >&2; }

# --- sources ----------------------------------------------------------------
# Fetches one source package into $ROOT/src/<pkg>/, trying the suite's versions
# newest first, then the next suite's. Kept once fetched.
next_suite_apt() {
  local dir="$ROOT/src/.next-suite"
  if [ ! -f "$dir/parts/next.sources" ]; then
    mkdir -p "$dir/parts" "$dir/lists/partial"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$NEXT_SUITE" >"$dir/parts/next.sources"
    apt-get -qq -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/parts" \
      -o Dir::State::Lists="$dir/lists" update >&2
  fi
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/parts" \
    -o Dir::State::Lists="$dir/lists" "$@"
}

fetch_source() {
  local pkg=$1 dest="$ROOT/src/$1"
  if ls "$dest"/*.dsc >/dev/null 2>&1 && [ -f "$dest/.done" ]; then
    return 0
  fi
  rm -rf "$dest" && mkdir -p "$dest"
  local versions
  versions=$(apt-cache showsrc --only-source "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -u |
    sort -r -V)
  for v in $versions; do
    if (cd "$dest" && apt-get source -qq --download-only "$pkg=$v" >/dev/null 2>&1); then
      touch "$dest/.done"
      return 0
    fi
    log "$pkg $v is not served; trying another version"
    rm -f "$dest"/*
  done
  if (cd "$dest" && next_suite_apt source -qq --download-only "$pkg" >/dev/null 2>&1); then
    log "$pkg comes from $NEXT_SUITE's sources"
    touch "$dest/.done"
    return 0
  fi
  log "cannot fetch the source package $pkg"
  return 1
}

mkdir -p "$ROOT/src"
for pkg in "${SOURCES[@]}"; do
  fetch_source "$pkg"
done

# --- cache key ---------------------------------------------------------------
dsc_of() { ls "$ROOT/src/$1"/*.dsc | head -n 1; }
key_text=$(
  for pkg in "${SOURCES[@]}"; do basename "$(dsc_of "$pkg")"; done
  emcc --version | head -n 1
  sha256sum "$SCRIPT" | cut -d' ' -f1
)
KEY=$(printf '%s\n' "$key_text" | sha256sum | cut -c1-16)
PREFIX="$ROOT/$KEY"
if [ -f "$PREFIX/.complete" ]; then
  log "reusing $PREFIX"
  echo "$PREFIX"
  exit 0
fi

# --- build --------------------------------------------------------------------
# Libraries land in a stage folder, each marked when done, so a build that was
# stopped resumes with the next library; the stage becomes the prefix at the end.
WORK="$ROOT/work-$KEY.$$"
STAGE="$ROOT/stage-$KEY"
rm -rf "$WORK"
mkdir -p "$WORK" "$STAGE"
trap 'rm -rf "$WORK"' EXIT
started=$(date +%s)

unpack() {
  local pkg=$1 out="$WORK/$1"
  dpkg-source --no-check -x "$(dsc_of "$pkg")" "$out" >/dev/null
  echo "$out"
}

export CFLAGS="-O2" CXXFLAGS="-O2"
CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$STAGE"
  -DCMAKE_PREFIX_PATH="$STAGE" -DCMAKE_FIND_ROOT_PATH="$STAGE" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

# cmake_build SRC [TARGET] -- CMAKE_ARGS...: configures, builds TARGET (default all), installs.
cmake_build() {
  local src=$1 target=all
  shift
  if [ "${1:-}" != "--" ]; then target=$1; shift; fi
  shift
  local logf="$src/_build.log"
  { emcmake cmake -S "$src" -B "$src/_build" "${CMAKE_COMMON[@]}" "$@" &&
    cmake --build "$src/_build" -j "$JOBS" --target "$target" &&
    cmake --install "$src/_build"; } >"$logf" 2>&1 || { tail -n 40 "$logf" >&2; return 1; }
}

# step NAME: true when NAME still has to be built (and announces it).
step() {
  [ -n "${current:-}" ] && touch "$STAGE/.built-$current"
  current=$1
  if [ -f "$STAGE/.built-$1" ]; then
    return 1
  fi
  log "$1 ($(($(date +%s) - started)) s)"
}

if step zlib; then
  src=$(unpack zlib)
  (cd "$src" && emconfigure ./configure --static --prefix="$STAGE" >/dev/null &&
    emmake make -j "$JOBS" libz.a >/dev/null && emmake make install >/dev/null)
fi

if step libpng; then
  src=$(unpack libpng1.6)
  cmake_build "$src" -- -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$STAGE"
fi

if step freetype; then
  src=$(unpack freetype)
  # The zlib built above: freetype's own copy would clash with it at link time.
  cmake_build "$src" -- -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$STAGE"
fi

if step SDL2; then
  src=$(unpack libsdl2)
  # SDL's configure runs some 160 checks, each a compile and a link through emcc: most of
  # a cold build's time. Compiling them without the link gives the same SDL_config.h with
  # this toolchain (checked) in half the time. Joysticks, haptics, sensors, battery and
  # locale queries are left out: the game uses none of them.
  cmake_build "$src" -- -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF
fi

SDL_ADDONS=(-DSDL2_DIR="$STAGE/lib/cmake/SDL2")
if step SDL2_image; then
  src=$(unpack libsdl2-image)
  cmake_build "$src" -- "${SDL_ADDONS[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DPNG_PNG_INCLUDE_DIR="$STAGE/include"
fi

if step SDL2_ttf; then
  src=$(unpack libsdl2-ttf)
  cmake_build "$src" -- "${SDL_ADDONS[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
fi

if step libsodium; then
  src=$(unpack libsodium)
  # Debian's source has no generated configure script. The minimal library has what the
  # saves use (XChaCha20-Poly1305, Argon2id, random bytes).
  (cd "$src" && autoreconf -fi >/dev/null 2>&1 &&
    emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$STAGE" --disable-shared \
      --enable-static --disable-ssp --disable-asm --without-pthreads --disable-pie \
      --enable-minimal --disable-dependency-tracking >/dev/null &&
    emmake make -j "$JOBS" >/dev/null 2>&1 && emmake make install >/dev/null)
fi

if step fmt; then
  src=$(unpack fmtlib)
  cmake_build "$src" -- -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
fi

if step sigc++; then
  src=$(unpack libsigc++-3.0)
  cmake_build "$src" sigc-3.0 --
fi

# The header-only JSON library comes from the native package.
cp -r /usr/include/nlohmann "$STAGE/include/"

step done || true
rm -rf "$PREFIX"
mv "$STAGE" "$PREFIX"
touch "$PREFIX/.complete"
log "built $PREFIX in $(($(date +%s) - started)) s"
echo "$PREFIX"
