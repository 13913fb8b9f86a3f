#!/usr/bin/env bash
# Start -> first frame -> quit of the game, timed by hyperfine: headless, and in a window
# under xvfb-run when that is installed. Prints the median of each (one save folder for all
# runs, so they read the save file as a player's start does; the warm-up run writes it).
set -euo pipefail

game=${1:?usage: bench-startup.sh path/to/kelvora}
mode=${2:-all}  # "window": only the window run (inside xvfb-run, started by this script)
runs=${STARTUP_RUNS:-30}
if ! command -v hyperfine >/dev/null 2>&1; then
  echo "bench-startup: hyperfine is missing (make setup installs it)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"

# Runs hyperfine on one start and prints "<label>: median M ms, min N ms (R runs)".
time_start() {
  local label=$1
  shift
  hyperfine -N --style none --warmup 3 --runs "$runs" --export-csv "$work/times.csv" \
    "$* --frames 1 --data-dir $work/data" >/dev/null
  # CSV columns: command,mean,stddev,median,user,system,min,max (seconds)
  awk -F, -v label="$label" -v runs="$runs" 'NR == 2 {
      printf "%s: median %.1f ms, min %.1f ms (%d runs)\n", label, $4 * 1000, $7 * 1000, runs }' \
    "$work/times.csv"
}

if [ "$mode" = window ]; then
  time_start "start -> first frame -> quit, window (Xvfb)" "$game"
  exit 0
fi
time_start "start -> first frame -> quit, headless" "$game" --headless
if command -v xvfb-run >/dev/null 2>&1; then
  # The virtual display starts once, outside the timed runs.
  xvfb-run -a -s "-screen 0 1280x1400x24" bash "$0" "$game" window
fi
