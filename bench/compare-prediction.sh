#!/usr/bin/env bash
# The prediction beside the plain C++ loop of the same 5 bodies and 50 steps, in turns
# within one run (the machine's load shifts both alike): medians and their ratio.
# Usage: compare-prediction.sh FLOOR_PROGRAM BENCH_FLIGHT [ROUNDS]
set -euo pipefail
floor=$1
bench=$2
rounds=${3:-5}
if [ ! -x "$floor" ]; then
  echo "prediction vs the plain C++ loop: skipped, cpp_floor_predict.cpp was not found at configure time (KELVORA_PEERS_DIR)"
  exit 0
fi
ours=()
theirs=()
for _ in $(seq "$rounds"); do
  # "c++ -O2 floor predict 50x5: 8.542 us/call (...)"
  theirs+=("$("$floor" | sed -n 's|.*: \([0-9.]*\) us/call.*|\1|p')")
  # CSV: name,iterations,real_time,cpu_time,time_unit,...
  ours+=("$("$bench" --benchmark_filter='^BM_PredictPathFloorLayout$' --benchmark_format=csv \
    2>/dev/null | awk -F, '$1 == "\"BM_PredictPathFloorLayout\"" { print $3 }')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mo=$(median "${ours[@]}")
mt=$(median "${theirs[@]}")
awk -v o="$mo" -v t="$mt" -v n="$rounds" -v os="${ours[*]}" -v ts="${theirs[*]}" '
  function list(s,   a, k, out) { split(s, a, " "); for (k = 1; k in a; ++k) out = out (k > 1 ? " " : "") sprintf("%.2f", a[k]); return out }
  BEGIN { printf "prediction, 5 bodies x 50 steps, us per call (median of %d rounds): Kelvora %.2f [%s], plain C++ loop %.2f [%s]; ratio %.2f (goal <= 0.25)\n", n, o, list(os), t, list(ts), o / t }'
