#!/usr/bin/env bash
# Installs what the web build and its browser test need: Debian's emscripten,
# chromium and its driver, and the source packages of the libraries the game
# links, which scripts/build-web-deps.sh builds for WebAssembly. Idempotent.
set -euo pipefail

PACKAGES=(
  emscripten node-acorn chromium chromium-driver dpkg-dev autoconf automake libtool cmake ninja-build pkg-config
  nlohmann-json3-dev libcli11-dev fonts-comfortaa fonts-dejavu-core
)
# Source packages of the libraries the web build links; their versions key the cache.
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf freetype libpng1.6 zlib libsodium fmtlib libsigc++-3.0)
SRC_LIST=/etc/apt/sources.list.d/kelvora-deb-src.sources

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  SUDO=(false)
fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# Node and npm may come from elsewhere than Debian; only add Debian's when absent.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}"
  "${SUDO[@]}" apt-get update -qq
  updated=1
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A deb-src entry for the suites the binary packages come from.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "setup-web: adding a deb-src entry"
  {
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\n' "$suite" "$suite"
    printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n'
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: %s-security\nComponents: main\n' "$suite"
    printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
  } | "${SUDO[@]}" tee "$SRC_LIST" >/dev/null
  updated=0
fi
if [ "$updated" -eq 0 ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  "${SUDO[@]}" apt-get update -qq
fi
