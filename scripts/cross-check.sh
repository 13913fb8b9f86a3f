#!/usr/bin/env bash
# Flies the same set of flights with the x86-64 debug and release builds and with an
# aarch64 build run under qemu, and fails unless all the traces agree byte for byte.
# Usage: cross-check.sh DEBUG_CLI RELEASE_CLI   (the aarch64 build is made here)
set -euo pipefail
cd "$(dirname "$0")/.."
debug_cli=$1
release_cli=$2
jobs=${JOBS:-$(nproc)}
cross=build/cross-aarch64
root=build/cross-root

bash scripts/setup-cross.sh "$PWD/$root"
if [ ! -f "$cross/build.ninja" ]; then
  cmake -S . -B "$cross" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DKELVORA_CROSS_ROOT="$PWD/$root" \
    -DKELVORA_SDL=OFF -DKELVORA_TESTS=OFF -DKELVORA_BENCH=OFF
fi
cmake --build "$cross" --target kelvora-cli -j "$jobs"

out=build/cross-check
mkdir -p "$out"
scripts/flight-traces.sh "$debug_cli" > "$out/x86_64-debug.txt" 2> "$out/x86_64-debug.err"
scripts/flight-traces.sh "$release_cli" > "$out/x86_64-release.txt" 2> "$out/x86_64-release.err"
QEMU_LD_PREFIX=/usr/aarch64-linux-gnu LD_LIBRARY_PATH="$PWD/$root/usr/lib/aarch64-linux-gnu" \
  scripts/flight-traces.sh qemu-aarch64 "$cross/kelvora-cli" > "$out/aarch64.txt" 2> "$out/aarch64.err"

flights=$(grep -c '"outcome"' "$out/x86_64-release.txt" || true)
if [ "$flights" -lt 50 ]; then
  echo "cross-check: only $flights flights flew; see $out/*.err" >&2
  exit 1
fi
status=0
for other in x86_64-debug aarch64; do
  if ! cmp "$out/x86_64-release.txt" "$out/$other.txt"; then
    echo "cross-check: $other flies differently from x86_64-release (diff $out/*.txt)" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "cross-check: $flights flights, $(wc -c < "$out/aarch64.txt") bytes of traces, identical on x86_64 debug, x86_64 release and aarch64"
exit $status
