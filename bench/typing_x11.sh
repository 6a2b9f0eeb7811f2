#!/usr/bin/env bash
# Typing into a real window on an X display, as a user does: the editor opens
# the generated 1,000,001-line file, Ctrl+End goes to its end, and xdotool
# types KEYS characters there at 30 ms intervals. Printed for each editor: its
# processor time per key (all its threads, from /proc/PID/task/*/schedstat)
# and how long it took to catch up after the last key. SciTE, on the same
# Scintilla, is the yardstick.
#   bench/typing_x11.sh [KEYS] [EDITOR...]   (defaults: 200, build/travik SciTE)
# Needs DISPLAY (an Xvfb with a window manager will do), xdotool and the build
# (build/bench/travik_bench_session writes the file).
set -euo pipefail
cd "$(dirname "$0")/.."
keys=${1:-200}
shift || true
editors=("$@")
((${#editors[@]})) || editors=(build/travik SciTE)
: "${DISPLAY:?set DISPLAY to an X display (for example Xvfb :99 and DISPLAY=:99, with openbox)}"
command -v xdotool > /dev/null || { echo "xdotool is missing (Debian: apt-get install xdotool)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/bench/travik_bench_session --generate "$work/big.sno"
export HOME="$work/home"  # no editor reads the user's settings
# nor writes to the user's folders: the editors are stopped without a word,
# and Travik's recovery copy of the typing would be left in the data folder.
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
mkdir -p "$HOME"

cpu_ns() {  # processor time of every thread of process $1, in ns
  local sum=0 t ns
  for t in /proc/"$1"/task/*/schedstat; do
    { read -r ns _ < "$t"; } 2> /dev/null || continue  # a thread that ended meanwhile
    sum=$((sum + ns))
  done
  echo "$sum"
}
# Waits until process $1 has used no processor time for 300 ms; prints when that began (ns).
settle() {
  local last now quiet=0 since
  last=$(cpu_ns "$1"); since=$(date +%s%N)
  while ((quiet < 15)); do
    sleep 0.02
    now=$(cpu_ns "$1")
    if ((now == last)); then quiet=$((quiet + 1)); else quiet=0; last=$now; since=$(date +%s%N); fi
  done
  echo "$since"
}

text=$(head -c "$keys" < <(yes 'N = N + 1 ' | tr -d '\n'))
for editor in "${editors[@]}"; do
  "$editor" "$work/big.sno" > /dev/null 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --pid "$pid" --name 'big\.sno' 2> /dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "$editor showed no window for big.sno" >&2; kill "$pid"; exit 1; }
  xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus --sync "$window"
  settle "$pid" > /dev/null
  xdotool key ctrl+End  # to the window with the focus, where a user's key goes
  settle "$pid" > /dev/null
  before=$(cpu_ns "$pid")
  xdotool type --delay 30 "$text"
  sent=$(date +%s%N)
  idle=$(settle "$pid")
  after=$(cpu_ns "$pid")
  caught=$(( (idle > sent ? idle - sent : 0) / 1000000 ))
  awk -v e="${editor##*/}" -v n="$keys" -v c="$((after - before))" -v t="$caught" \
    'BEGIN { printf "%-10s %4d keys: %7.3f ms of processor time per key, caught up %d ms after the last key\n", e, n, c / n / 1e6, t }'
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
