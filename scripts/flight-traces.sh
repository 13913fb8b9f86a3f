#!/usr/bin/env bash
# Prints the traces of a fixed set of flights with the kelvora-cli given: the sample
# and test levels with several drags and waits, every shipped level with one drag
# and with its hint. Two builds whose outputs differ in a single byte do not fly alike.
# The flights of a level fly in one process (fly --drags), each as a fresh process would.
# Usage: flight-traces.sh [RUNNER...] KELVORA_CLI   (RUNNER: e.g. qemu-aarch64)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=("$@")

# fly_batch LEVEL HEADER... : reads one launch per line on stdin, flies them all in one
# process and prints each header before its flight's line.
# (The lines are long: awk pairs them up, bash would copy each several times.)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/flights.jsonl"
fly_batch() {
  local level=$1
  shift
  "${cli[@]}" fly --level "$level" --drags - --trace > "$out" || true
  printf '%s\n' "$@" | awk -v out="$out" '{ print; if ((getline line < out) > 0) print line }'
}

levels=(assets/levels/sample.json assets/levels/tests/*.json)
drags=("0,300" "45,320" "-70,260" "120,200")
for level in "${levels[@]}"; do
  headers=()
  launches=""
  for drag in "${drags[@]}"; do
    for wait in 0 45; do
      headers+=("== $level --drag $drag --wait-ticks $wait")
      launches+="{\"drag\": [$drag], \"wait_ticks\": $wait}"$'\n'
    done
  done
  fly_batch "$level" "${headers[@]}" <<< "$launches"
  echo "== $level predict"
  "${cli[@]}" predict --level "$level" --drag 45,320 || true
done
for hint in assets/levels/hints/*.json; do
  name=$(basename "$hint" .json)
  level="assets/levels/${name%%-*}/${name#*-}.json"
  fly_batch "$level" "== $hint" "== $level --drag 45,320" \
    <<< "{\"hint\": \"$hint\"}"$'\n'"{\"drag\": [45,320]}"
done
# Generated levels: the document and hint a seed makes, byte for byte, and the hint's flight
# (Saturday 23 January takes the nearest to its band, Sunday 24th has deadly planets,
# an anti-matter hole and a power item).
generated="$work"
for day in "20270127 3" "20270125 1" "20270119 2" "20270123 6" "20270124 7"; do
  read -r seed difficulty <<< "$day"
  echo "== generate --seed $seed --difficulty $difficulty"
  if "${cli[@]}" generate --seed "$seed" --difficulty "$difficulty" --threads 1 \
      --level-out "$generated/level.json" --hint-out "$generated/hint.json" > /dev/null; then
    cat "$generated/level.json" "$generated/hint.json"
    "${cli[@]}" fly --level "$generated/level.json" --hint "$generated/hint.json" --trace || true
  fi
done
