#!/usr/bin/env bash
# The viewer on a 78 MB listing (the cross reference of a 1,000,001-line
# source), each run a fresh process: time until the listing is shown and the
# peak memory of the process, medians of RUNS runs (default 5). The same
# process on an empty file gives the memory that is not the listing's. The
# yardsticks, in the same runs: sed -i 's/N/TOKEN/g' on a copy of the source
# the listing was made from (as scripts/bench-session times it), and wc -l on
# the listing.
#   bench/viewer_fresh.sh [RUNS]     (QT_QPA_PLATFORM=xcb to show it on $DISPLAY)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh_runs.sh travik_viewer_fresh "${1:-5}"
listing="$work/crossref-result.txt"
source="$work/big.sno"
"$program" make "$listing" "$source"
: >"$work/empty.txt"

cat "$listing" >/dev/null  # the file is read from the page cache, as a listing just written is
sed_ms=() wc_ms=() shown=() cpu=() loaded=() peak=() empty_peak=()
for ((i = 0; i < runs; i++)); do
  t0=$(date +%s%N); wc -l <"$listing" >/dev/null; t1=$(date +%s%N)
  wc_ms+=($(((t1 - t0) / 1000000)))
  cp "$source" "$work/sed-copy.sno"
  t0=$(date +%s%N); sed -i 's/N/TOKEN/g' "$work/sed-copy.sno"; t1=$(date +%s%N)
  sed_ms+=($(((t1 - t0) / 1000000)))
  out=$(TRAVIK_T0_NS=$(date +%s%N) "$program" show "$listing" 2>/dev/null)
  echo "run $((i + 1)): $out"
  shown+=("$(field shown_ms <<<"$out")") cpu+=("$(field cpu_ms <<<"$out")") loaded+=("$(field load_ms <<<"$out")") peak+=("$(field peak_rss_mb <<<"$out")")
  out=$(TRAVIK_T0_NS=$(date +%s%N) "$program" show "$work/empty.txt" 2>/dev/null)
  empty_peak+=("$(field peak_rss_mb <<<"$out")")
done
size_mb=$(awk -v b="$(stat -c %s "$listing")" 'BEGIN { printf "%.1f", b / 1048576 }')
m_shown=$(printf '%s\n' "${shown[@]}" | median)
m_load=$(printf '%s\n' "${loaded[@]}" | median)
m_cpu=$(printf '%s\n' "${cpu[@]}" | median)
m_peak=$(printf '%s\n' "${peak[@]}" | median)
m_empty=$(printf '%s\n' "${empty_peak[@]}" | median)
m_wc=$(printf '%s\n' "${wc_ms[@]}" | median)
m_sed=$(printf '%s\n' "${sed_ms[@]}" | median)
echo "listing: $(wc -l <"$listing") lines, $size_mb MiB; platform ${QT_QPA_PLATFORM:-offscreen}; medians of $runs runs"
echo "shown after ${m_shown} ms, ${m_cpu} ms of processor time (file read into the view: ${m_load} ms)"
awk -v v="$m_shown" -v s="$m_sed" -v w="$m_wc" 'BEGIN {
  printf "sed -i on the source: %s ms, shown / sed = %.2f; wc -l on the listing: %s ms\n", s, v / s, w }'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v p="$m_peak" -v e="$m_empty" -v s="$size_mb" 'BEGIN {
  printf "peak RSS %.1f MiB, with an empty file %.1f MiB: %.1f MiB more = %.2f x the file\n", p, e, p - e, (p - e) / s }'
