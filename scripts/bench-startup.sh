#!/usr/bin/env bash
# Start -> first frame -> quit of the game, timed by hyperfine, each beside its goal:
# headless from a data folder of an earlier start (warm) and from a new one each time
# (cold), and in a window under xvfb-run (when installed) with no sound device.
set -euo pipefail

game=${1:?usage: bench-startup.sh path/to/kelvora}
mode=${2:-all}  # "window": only the window run (inside xvfb-run, started by this script)
runs=${STARTUP_RUNS:-30}
window_runs=${STARTUP_WINDOW_RUNS:-20}
if ! command -v hyperfine >/dev/null 2>&1; then
  echo "bench-startup: hyperfine is missing (make setup installs it)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"

# Runs hyperfine on one start and prints "<label>: median M ms (goal ...), slowest S ms,
# fastest F ms (R runs)". Extra hyperfine flags come before the command, after "--".
time_start() {
  local label=$1 goal=$2 n=$3
  shift 3
  local flags=()
  while [ "$1" != "--" ]; do
    flags+=("$1")
    shift
  done
  shift
  hyperfine -N --style none --runs "$n" "${flags[@]}" --export-csv "$work/times.csv" \
    "$*" >/dev/null
  # CSV columns: command,mean,stddev,median,user,system,min,max (seconds)
  awk -F, -v label="$label" -v goal="$goal" -v runs="$n" 'NR == 2 {
      printf "%s: median %.1f ms, slowest %.1f ms, fastest %.1f ms (%d runs; goal %s)\n",
        label, $4 * 1000, $8 * 1000, $7 * 1000, runs, goal }' "$work/times.csv"
}

if [ "$mode" = window ]; then
  # No sound device here is what the goal is about: the start must not wait for one.
  time_start "start -> first frame -> quit, window (Xvfb)" \
    "median <= 70 ms, slowest <= 90 ms" "$window_runs" --warmup 3 -- \
    "$game" --frames 1 --data-dir "$work/data"
  exit 0
fi
time_start "start -> first frame -> quit, headless, warm" "median <= 30 ms" "$runs" \
  --warmup 3 -- "$game" --headless --frames 1 --data-dir "$work/data"
# A new data folder for every run: the save key, the backdrop and the art made from nothing.
time_start "start -> first frame -> quit, headless, cold" "median <= 40 ms" "$runs" \
  --prepare "rm -rf $work/cold" -- "$game" --headless --frames 1 --data-dir "$work/cold"
if command -v xvfb-run >/dev/null 2>&1; then
  # The virtual display starts once, outside the timed runs.
  xvfb-run -a -s "-screen 0 1280x1400x24" bash "$0" "$game" window
fi
