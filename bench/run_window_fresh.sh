#!/usr/bin/env bash
# Run in Window with a program that prints a million lines (12.9 MB), each
# run a fresh process: time until the program has ended with its output
# shown, and the longest time the window's event loop handled no event
# (median and 99th percentile of the gaps too), medians of RUNS runs
# (default 5), for each real system found. The same program piped into
# wc -l, and writing to a terminal that a tight loop reads (as Run in Window
# gives it one, so that it writes line by line; python3), in the same run,
# are the yardsticks.
#   bench/run_window_fresh.sh [RUNS]     (TRAVIK_SNOBOL_SYSTEMS names the systems' folder)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh_runs.sh travik_run_window_fresh "${1:-5}"
cat >"$work/million.sno" <<'SNO'
        I = 0
LOOP    I = LT(I, 1000000) I + 1            :F(END)
        OUTPUT = 'line ' I                  :(LOOP)
END
SNO

# Seconds for SYSTEM PROGRAM to write its output to a terminal in raw mode, read as fast as it comes.
terminal_ms() {
  python3 - "$1" "$2" <<'PY'
import os, pty, subprocess, sys, time, tty
main, side = pty.openpty()
tty.setraw(side)
start = time.time()
p = subprocess.Popen([sys.argv[1], "-b", sys.argv[2]], stdout=side)
os.close(side)
while True:
    try:
        if not os.read(main, 65536): break
    except OSError:
        break
p.wait()
print(int((time.time() - start) * 1000))
PY
}

for name in snobol4 sbl; do
  system=""
  for dir in ${TRAVIK_SNOBOL_SYSTEMS:-} ${PATH//:/ }; do
    [ -x "$dir/$name" ] && { system="$dir/$name"; break; }
  done
  [ -n "$system" ] || { echo "$name: not found, skipped"; continue; }
  bytes=$("$system" -b "$work/million.sno" | wc -c)
  pipe=() term=() ended=() longest=() p99=() median_gap=() peak=()
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N); "$system" -b "$work/million.sno" | wc -l >/dev/null; t1=$(date +%s%N)
    pipe+=($(((t1 - t0) / 1000000)))
    term+=("$(terminal_ms "$system" "$work/million.sno")")
    out=$("$program" "$system" "$work/million.sno" 2>/dev/null)
    echo "$name run $((i + 1)): $out"
    ended+=("$(field ended_ms <<<"$out")") longest+=("$(field longest_gap_ms <<<"$out")")
    p99+=("$(field p99_gap_ms <<<"$out")") median_gap+=("$(field median_gap_ms <<<"$out")") peak+=("$(field peak_rss_mb <<<"$out")")
  done
  m_pipe=$(printf '%s\n' "${pipe[@]}" | median)
  m_ended=$(printf '%s\n' "${ended[@]}" | median)
  m_term=$(printf '%s\n' "${term[@]}" | median)
  echo "$name: $bytes bytes of output; medians of $runs runs; platform ${QT_QPA_PLATFORM:-offscreen}"
  echo "  shown and ended after $m_ended ms; to a terminal read at once: $m_term ms (ratio $(awk -v a="$m_ended" -v b="$m_term" 'BEGIN { printf "%.2f", a / b }')); piped into wc -l: $m_pipe ms (ratio $(awk -v a="$m_ended" -v b="$m_pipe" 'BEGIN { printf "%.2f", a / b }'))"
  echo "  event loop gaps: longest $(printf '%s\n' "${longest[@]}" | median) ms, p99 $(printf '%s\n' "${p99[@]}" | median) ms, median $(printf '%s\n' "${median_gap[@]}" | median) ms"
  echo "  peak RSS $(printf '%s\n' "${peak[@]}" | median) MiB"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
