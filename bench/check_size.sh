#!/usr/bin/env bash
# How long each real SNOBOL system takes to compile (-b -n, as Check While
# Typing runs it) generated programs of growing size: one with a label on
# three lines of four ("dense"), one with a label every ten lines
# ("sparse"). The median of RUNS runs, in seconds, per system and size;
# Check While Typing checks a program only on Save beyond the size at which
# a system needs about a second (src/run/live_check.h).
#   bench/check_size.sh [RUNS]     (the systems from $TRAVIK_SNOBOL_SYSTEMS)
set -euo pipefail
runs=${1:-3}
folder=${TRAVIK_SNOBOL_SYSTEMS:-/var/cache/travik-snobol-systems/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {  # KIND LINES FILE
  awk -v kind="$1" -v lines="$2" 'BEGIN {
    print "        DEFINE('"'"'TWICE(N)'"'"')              :(TWICE.END)"
    print "TWICE   TWICE = N * 2                   :(RETURN)"
    print "TWICE.END"
    body = lines - 5
    for (i = 0; i < body; i++) {
      labelled = kind == "dense" ? i % 4 != 3 : i % 10 == 0
      label = labelled ? sprintf("L%-7d", i) : "        "
      m = i % 4
      if (m == 0) printf "%sX%d = TWICE(%d) + SIZE('"'"'abc'"'"')\n", label, i % 97, i
      else if (m == 1) printf "%sY = REPLACE('"'"'abc'"'"', '"'"'a'"'"', '"'"'b'"'"') X%d\n", label, i % 97
      else if (m == 2) printf "%sOUTPUT = X%d\n", label, i % 97
      else printf "* a comment, line %d\n", i
    }
    print "LAST    Z = 2"
    print "END"
  }' > "$3"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-8s %-7s %8s %10s %10s\n' system kind lines bytes seconds
for kind in dense sparse; do
  for lines in 10000 30000 40000 50000 60000 100000; do
    file=$work/$kind$lines.sno
    generate "$kind" "$lines" "$file"
    for system in snobol4 sbl; do
      [ -x "$folder/$system" ] || continue
      for ((r = 0; r < runs; r++)); do
        start=$(date +%s.%N)
        "$folder/$system" -b -n "$file" >/dev/null 2>&1 || true
        end=$(date +%s.%N)
        echo "$end - $start" | bc
      done | median | xargs printf '%-8s %-7s %8d %10d %10.2f\n' "$system" "$kind" "$lines" "$(stat -c %s "$file")"
    done
  done
done
