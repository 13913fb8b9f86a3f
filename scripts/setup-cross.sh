#!/usr/bin/env bash
# Sets up the aarch64 cross check: Debian's cross compiler and qemu-user on the host,
# and the arm64 libraries a build without SDL links (signals, formatting, crypto),
# unpacked from Debian's arm64 packages into $1 (nothing is installed for arm64).
set -euo pipefail
root=${1:?usage: setup-cross.sh FOLDER}

HOST_PACKAGES=(g++-aarch64-linux-gnu qemu-user)
ARM64_PACKAGES=(libsigc++-3.0-dev libsigc++-3.0-0 libsodium-dev libsodium23 libfmt-dev libfmt9)

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${HOST_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${SUDO[@]}" dpkg --add-architecture arm64
  updated=no
fi
if [ ${#missing[@]} -gt 0 ] || [ "${updated:-}" = no ]; then
  "${SUDO[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-cross: installing ${missing[*]}"
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ -f "$root/.complete" ]; then
  exit 0
fi
mkdir -p "$root/debs"
(cd "$root/debs" && apt-get download "${ARM64_PACKAGES[@]/%/:arm64}" 2>/dev/null ||
  { "${SUDO[@]}" apt-get update -qq && apt-get download "${ARM64_PACKAGES[@]/%/:arm64}"; })
for deb in "$root"/debs/*.deb; do
  dpkg-deb -x "$deb" "$root"
done
touch "$root/.complete"
