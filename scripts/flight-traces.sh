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
