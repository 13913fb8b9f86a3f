#!/usr/bin/env bash
# Prints the traces of a fixed set of flights with the kelvora-cli given: the sample
# and test levels with several drags and waits, every shipped level with one drag
# and with its hint. Two builds whose outputs differ in a single byte do not fly alike.
# Usage: flight-traces.sh [RUNNER...] KELVORA_CLI   (RUNNER: e.g. qemu-aarch64)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=("$@")
levels=(assets/levels/sample.json assets/levels/tests/*.json)
drags=("0,300" "45,320" "-70,260" "120,200")
for level in "${levels[@]}"; do
  for drag in "${drags[@]}"; do
    for wait in 0 45; do
      echo "== $level --drag $drag --wait-ticks $wait"
      "${cli[@]}" fly --level "$level" --drag "$drag" --wait-ticks "$wait" --trace || true
    done
  done
  echo "== $level predict"
  "${cli[@]}" predict --level "$level" --drag 45,320 || true
done
for hint in assets/levels/hints/*.json; do
  name=$(basename "$hint" .json)
  level="assets/levels/${name%%-*}/${name#*-}.json"
  echo "== $hint"
  "${cli[@]}" fly --level "$level" --hint "$hint" --trace || true
  echo "== $level --drag 45,320"
  "${cli[@]}" fly --level "$level" --drag 45,320 --trace || true
done
# Generated levels: the document and hint a seed makes, byte for byte, and the hint's flight.
generated=$(mktemp -d)
trap 'rm -rf "$generated"' EXIT
for day in "20270127 3" "20270128 4" "20270116 6"; do
  read -r seed difficulty <<< "$day"
  echo "== generate --seed $seed --difficulty $difficulty"
  if "${cli[@]}" generate --seed "$seed" --difficulty "$difficulty" --threads 1 \
      --level-out "$generated/level.json" --hint-out "$generated/hint.json" > /dev/null; then
    cat "$generated/level.json" "$generated/hint.json"
    "${cli[@]}" fly --level "$generated/level.json" --hint "$generated/hint.json" --trace || true
  fi
done
